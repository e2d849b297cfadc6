#include "posting/cheques/last_place.h"

#include "core/data/conditions.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "posting/cheques/cheque_rules.h"

namespace kavrel {
namespace {

const QString Position = "POZİSYON";

class History {
public:
    History(const QString& where, const Values& parameters) {
        sql::Outcome outcome = db().run("SELECT ROOT, ROOTID, ITEMNO, LASTPOSITION, ACTID, BANKID, CASHID FROM CSTRANS "
                                        "WHERE" +
                                            CompanyCond() + where + " ORDER BY TRANSDATE, ROOT, ROOTID",
                                        parameters);
        result = std::move(outcome.results.at(0));
    }

    bool empty() const { return result.rows.empty(); }
    qsizetype size() const { return static_cast<qsizetype>(result.rows.size()); }
    int integer(qsizetype index, const char* column) const {
        return result.rows.at(static_cast<size_t>(index)).at(result.indexOf(column)).toInt();
    }

private:
    sql::Result result;
};

/// Walks back from `from` to the nearest row that names a holder in `column`.
bool holderAtOrBefore(const History& history, qsizetype from, const QString& column, int& value, int& itemNo) {
    const QByteArray name = column.toLatin1();
    for (qsizetype index = from; index >= 0; --index) {
        if (const int id = history.integer(index, name.constData()); id > 0) {
            value = id;
            itemNo = history.integer(index, "ITEMNO");
            return true;
        }
    }
    return false;
}

} // namespace

int GetCSTransLastPlace(const DataSet& qryMaster, int VRoot, int CSID, const QString& YerAlanAdi, int& ActTransItemNo,
                        int& BankTransItemNo, std::optional<ExcludedDocument> excluded) {
    const bool anyPosition = YerAlanAdi == Position;
    const QString column = anyPosition ? QString() : YerAlanAdi;
    if (!column.isEmpty() && column != "ACTID" && column != "BANKID" && column != "CASHID")
        throw Error("Bilinmeyen yer alanı: " + column);

    QString where = " AND CSID = :CSID AND TRANSDATE <= :TRANSDATE";
    Values parameters{CSID, qryMaster["TRANSDATE"].value()};
    if (!anyPosition) {
        QStringList admitted;
        for (const int code : chequeRuleOf(qryMaster["TRANSTYPE"].AsInteger()).positions())
            admitted << QString::number(code);
        where += " AND LASTPOSITION IN (" + (admitted.isEmpty() ? QString("-1") : admitted.join(", ")) + ")";
    }
    if (excluded) {
        where += " AND NOT (ROOT = :XROOT AND ROOTID = :XROOTID)";
        parameters.push_back(excluded->root);
        parameters.push_back(excluded->rootId);
    }
    History history(where, parameters);
    const History opening(" AND CSID = :CSID AND ROOT = 0", {CSID});
    const History& found = history.empty() ? opening : history;

    qsizetype current = found.size() - 1;
    if (const int receiptId = qryMaster["RECEIPTID"].AsInteger(); receiptId > 0)
        while (current > 0 && found.integer(current, "ROOT") == VRoot && found.integer(current, "ROOTID") > receiptId)
            --current;
    if (current < 0)
        return 0;
    if (column.isEmpty())
        return found.integer(current, "LASTPOSITION");

    int value = 0, itemNo = 0;
    if (!holderAtOrBefore(found, current, column, value, itemNo) &&
        !holderAtOrBefore(opening, opening.size() - 1, column, value, itemNo)) {
        const History all(" AND CSID = :CSID", {CSID});
        holderAtOrBefore(all, all.size() - 1, column, value, itemNo);
    }
    if (column == "ACTID")
        ActTransItemNo = itemNo;
    else if (column == "BANKID")
        BankTransItemNo = itemNo;
    return value;
}

int lastPlaceOf(const DataSet& qryMaster, int VRoot, int CSID, const QString& YerAlanAdi,
                std::optional<ExcludedDocument> excluded) {
    int actItemNo = 0, bankItemNo = 0;
    return GetCSTransLastPlace(qryMaster, VRoot, CSID, YerAlanAdi, actItemNo, bankItemNo, excluded);
}

} // namespace kavrel
