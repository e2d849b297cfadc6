#include "stock/lots/lot_list.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/quick_search.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "stock/library/quantities.h"
#include "stock/library/stock_facts.h"

#include <set>

namespace kavrel {
namespace {

/// A new document is not offered lots of which only this much is left.
constexpr double usedUp = 0.1;
const QDate endOfTime{2079, 1, 1};

/// The sums of the movements that meet %1, with the facts of their lots.
constexpr auto lotBalanceQuery = R"(
    SELECT B.*, B.ENTRYSUM - B.EXITSUM AS QREM, D.DEPOTNO, L.LOTNO, L.OPPLOTNO, L.BATCHNO, L.ENTRYDATE, L.LASTUSEDATE,
           L.MANUFACTUREDATE, L.LOTBLOCKED, L.ACTID, L.ACTNO, L.ACTNAME, L.PROJECTID, L.PROJECTNO, L.ROOTPORDERSID,
           L.DESCRIPTION, P.PORDERSNO AS ROOTPORDERSNO
    FROM (SELECT T.STOCKID, T.STOCKLOTSID, T.DEPOTID,
                 ISNULL(SUM(CAST(T.COUNTED * T.QENTRY AS DECIMAL(28, 8))), 0) AS ENTRYSUM,
                 ISNULL(SUM(CAST(T.COUNTED * T.QEXIT AS DECIMAL(28, 8))), 0) AS EXITSUM,
                 ISNULL(SUM(CAST(T.COUNTED * T.SIDE * T.QUANTITY2 AS DECIMAL(28, 8))), 0) AS QREM2,
                 ISNULL(SUM(CAST(T.COUNTED * T.SIDE * T.QUANTITY3 AS DECIMAL(28, 8))), 0) AS QREM3,
                 ISNULL(SUM((1 - T.COUNTED) * T.QEXIT), 0) AS LATERTDEXIT, MAX(T.COUNTED) AS EXISTED
          FROM (SELECT T.*, CASE WHEN T.TRANSDATE <= :TRANSDATE THEN 1 ELSE 0 END AS COUNTED,
                       CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR (T.TRANSTYPE = 3547 AND T.ROOT = 325) THEN 1 ELSE 0 END -
                       CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR (T.TRANSTYPE = 3548 AND T.ROOT = 325) THEN 1 ELSE 0 END AS SIDE
                FROM STOCKTRANS T WHERE T.STOCKID = :STOCKID AND T.STOCKLOTSID > 0 AND %1) T
          GROUP BY T.STOCKID, T.STOCKLOTSID, T.DEPOTID) B
    JOIN VE_STOCKLOTS L ON L.COMPANYID = :COMPANYID AND L.STOCKLOTSID = B.STOCKLOTSID AND L.STOCKID = B.STOCKID
    LEFT JOIN DEPOT D ON D.COMPANYID = :COMPANYID AND D.DEPOTID = B.DEPOTID
    LEFT JOIN PORDERS P ON P.COMPANYID = :COMPANYID AND P.PORDERSID = L.ROOTPORDERSID
    WHERE B.EXISTED = 1
    ORDER BY L.ENTRYDATE, B.STOCKLOTSID, B.DEPOTID)";

std::set<int> idsIn(const DataSet* rows, const QString& field) {
    std::set<int> ids;
    for (int row = 0; rows && row < rows->rowCount(); ++row)
        ids.insert(valueIn(*rows, row, field).toInt());
    return ids;
}

class LotLister {
public:
    LotLister(TupMemoryData& list, const LotExitRequest& request) : list(list), request(request) {}

    void listBalances(bool allDepots) {
        TupQuery balances = lotBalances(stock, request.Tarih, movementCondition(allDepots));
        if (request.SenderTag != kind::SalesOrder) {
            append(balances, [this](const DataSet& lot) { return isWorthListing(lot); });
            return;
        }
        // A customer's own lots come first.
        const auto isOwn = [this](const DataSet& lot) { return lot["ACTID"].AsInteger() == request.SenderActID; };
        append(balances, [&](const DataSet& lot) { return isOwn(lot) && isWorthListing(lot); });
        if (!IsErpTypeIn("B") || isSwitchOn("YESNO_ORDERSLOTALL"))
            append(balances, [&](const DataSet& lot) { return !isOwn(lot) && lot["QREM"].AsFloat() > 0; });
    }

    /// The line's own exit rows are ticked; those of other lines are no longer available.
    void takeOverExitRows() {
        const DataSet& lots = request.lots;
        for (int row = 0; row < lots.rowCount(); ++row) {
            const auto field = [&](const QString& name) { return valueIn(lots, row, name); };
            if (field("ENTRYEXIT") == StockSide::Entry || field("STOCKID") != stock)
                continue;
            const bool isOwn = request.IrsaliyeToFatura || field("ROOTRECEIPTITEMNO") == itemNo;
            const int lot = field("STOCKLOTSID").toInt();
            const int depot = field("DEPOTID").toInt() != 0 ? field("DEPOTID").toInt() : lineDepot();
            const bool isListed = list.Locate("STOCKLOTSID;DEPOTID", {lot, depot});
            if (!isOwn && (!isListed || !request.editable))
                continue;
            isListed ? list.Edit() : appendUnlisted(lot, depot);
            for (const QString& unit : UnitSuffixes) {
                const double quantity = field("QUANTITY" + unit).toDouble();
                isOwn ? addTo("LINEQUANTITY" + unit, quantity) : addTo("QREM" + unit, -quantity);
            }
            if (isOwn)
                list["SELECT"] = true;
            else
                addTo("EXITSUM", field("QUANTITY").toDouble());
            list.Post();
        }
    }

    /// What the line has consumed of a reservation counts as still reserved, since its exit does not count either.
    void addReservations(const DataSet* orderLinks) {
        TupQuery reservations(R"(
            SELECT R.STOCKLOTSID, R.DEPOTID, R.ROOT, R.ROOTID, R.ROOTRECEIPTITEMNO,
                   ISNULL(R.QENTRY, 0) - ISNULL(R.QEXIT, 0) + ISNULL(C.CONSUMED, 0) AS HELD,
                   ISNULL(R.QENTRY2, 0) - ISNULL(R.QEXIT2, 0) + ISNULL(C.CONSUMED2, 0) AS HELD2,
                   ISNULL(R.QENTRY3, 0) - ISNULL(R.QEXIT3, 0) + ISNULL(C.CONSUMED3, 0) AS HELD3
            FROM STOCKRESERVE R
            LEFT JOIN (SELECT STOCKRESERVEID, SUM(QUANTITY) AS CONSUMED, SUM(QUANTITY2) AS CONSUMED2, SUM(QUANTITY3) AS CONSUMED3
                       FROM STOCKRESERVETRANS
                       WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTID = :ROOTID AND ROOTRECEIPTITEMNO = :ITEMNO
                       GROUP BY STOCKRESERVEID) C ON C.STOCKRESERVEID = R.STOCKRESERVEID
            WHERE R.COMPANYID = :COMPANYID AND R.STOCKID = :STOCKID AND ISNULL(R.GRADEID, 0) = :GRADEID AND R.STATUS = 2)",
                              session().CompanyId, request.SenderTag, request.SenderRootId, itemNo, stock, grade);
        const std::set<int> orders = idsIn(orderLinks, "RECEIPTID"), orderLines = idsIn(orderLinks, "ITEMNO");
        for (DataSet& reserve : reservations) {
            if (!list.Locate("STOCKLOTSID;DEPOTID", {reserve["STOCKLOTSID"], reserve["DEPOTID"]}))
                continue;
            const int order = reserve["ROOTID"].AsInteger(), orderLine = reserve["ROOTRECEIPTITEMNO"].AsInteger();
            const bool isThisLine = reserve["ROOT"].AsInteger() == request.SenderTag && order == request.SenderRootId &&
                                    orderLine == itemNo;
            list.Edit();
            for (const QString& unit : UnitSuffixes) {
                addTo("QRESERVETOTAL" + unit, reserve["HELD" + unit].AsFloat());
                if (isThisLine || (orders.contains(order) && orderLines.contains(orderLine)))
                    addTo("QRESERVE" + unit, reserve["HELD" + unit].AsFloat());
            }
            list.Post();
        }
    }

private:
    int lineDepot() const {
        const Value depot = FieldValueOrDefault(request.line, "DEPOTID", 0);
        return FieldValueOrDefault(request.line, "DEPOTIDEXIT", depot).toInt();
    }

    QString ofOtherDocuments() const {
        return QString("(ISNULL(T.ROOT, 0) <> %1 OR ISNULL(T.ROOTID, 0) <> %2)")
            .arg(request.SenderTag)
            .arg(request.SenderRootId);
    }

    QString movementCondition(bool allDepots) const {
        const int root = request.SenderTag;
        QStringList conditions{AliasCompanyPeriodInCond("T")};
        const auto require = [&](const QString& test, int value) { conditions << test + QString::number(value); };
        if (request.editable)
            conditions << ofOtherDocuments();

        const bool fromSubcontractor =
            request.FasonSevk && kind::among(root, {kind::PurchaseDispatch, kind::PurchaseOrder});
        if (fromSubcontractor)
            require("T.ACTID = ", request.SenderActID);
        if (fromSubcontractor || root == kind::SalesOrder)
            require("ISNULL(T.GRADEID, 0) = ", 0);
        else if (grade > 0 || root == kind::SalesDispatch)
            require("ISNULL(T.GRADEID, 0) = ", grade);

        const bool inSubcontractorsDepot =
            fromSubcontractor || (request.FasonSevk && root == kind::SalesReturnDispatch);
        if (!allDepots)
            require("ISNULL(T.DEPOTID, 0) = ", inSubcontractorsDepot ? request.FasonDepotId : lineDepot());
        if (root == kind::PurchaseDispatch && !request.FasonSevk && request.FasonDepotId > 0)
            require("T.DEPOTID <> ", request.FasonDepotId);
        return conditions.join(" AND ");
    }

    bool isWorthListing(const DataSet& lot) const { return !request.newDocument || lot["QREM"].AsFloat() > usedUp; }

    void beginRow(const DataSet& lot) {
        list.Append();
        for (Field* field : list.Fields()) {
            if (field->isFraction())
                *field = 0;
        }
        list.copyRecordFrom(lot);
        list["DEPOTID"] = list["DEPOTID"].AsInteger();
        list["LOTBLOCKED"] = lot["LOTBLOCKED"].AsBoolean();
        list["SELECT"] = false;
    }

    void append(DataSet& balances, const std::function<bool(const DataSet&)>& accept) {
        for (DataSet& lot : balances) {
            if (!accept(lot))
                continue;
            beginRow(lot);
            list.Post();
        }
    }

    /// A lot that the line holds although it is not on offer: of another warehouse, grade or date.
    void appendUnlisted(int lot, int depot) {
        const QString ofLot = QString("T.STOCKLOTSID = %1 AND ISNULL(T.DEPOTID, 0) = %2").arg(lot).arg(depot);
        const QString condition = QStringList{AliasCompanyCond("T"), ofLot, ofOtherDocuments()}.join(" AND ");
        const TupQuery balance = lotBalances(stock, endOfTime.startOfDay(), condition);
        if (!balance.IsEmpty())
            return beginRow(balance);
        beginRow(GetLotBilgi(lot));
        list["STOCKLOTSID"] = lot;
        list["DEPOTID"] = depot;
        list["DEPOTNO"] = GetCardNoById("DEPOT", depot);
    }

    void addTo(const QString& field, double quantity) { list[field] = list[field].AsFloat() + quantity; }

    TupMemoryData& list;
    const LotExitRequest& request;
    const int stock = request.line["STOCKID"].AsInteger();
    const int grade = FieldValueOrDefault(request.line, "GRADEID", 0).toInt();
    const int itemNo = request.line["ITEMNO"].AsInteger();
};

} // namespace

std::vector<FieldDef> lotListFields() {
    std::vector<FieldDef> fields{{"SELECT", ftBoolean, 0, "Seç"},
                                 {"STOCKID", ftInteger},
                                 {"STOCKLOTSID", ftInteger},
                                 {"LOTNO", ftString, 30, "Lot No"},
                                 {"OPPLOTNO", ftString, 30, "Karşı Lot No"},
                                 {"BATCHNO", ftString, 30, "Ana Parti No"},
                                 {"DEPOTID", ftInteger},
                                 {"DEPOTNO", ftString, 30, "Depo"},
                                 {"ENTRYSUM", ftFloat, 0, "Giriş Toplam"},
                                 {"EXITSUM", ftFloat, 0, "Çıkış Toplam"},
                                 {"LATERTDEXIT", ftFloat, 0, "Sonraki Çıkışlar"},
                                 {"ENTRYDATE", ftDateTime, 0, "Giriş Tarihi"},
                                 {"LASTUSEDATE", ftDateTime, 0, "Son Kul.Tarihi"},
                                 {"MANUFACTUREDATE", ftDateTime, 0, "Üretim Tarihi"},
                                 {"LOTBLOCKED", ftBoolean, 0, "Blokaj"},
                                 {"ACTID", ftInteger, 0, "Cari Ref"},
                                 {"ACTNO", ftString, 30, "Cari No"},
                                 {"ACTNAME", ftString, 0, "Cari Adı"},
                                 {"PROJECTID", ftInteger, 0, "Proje"},
                                 {"PROJECTNO", ftString, 30, "Proje No"},
                                 {"ROOTPORDERSID", ftInteger, 0, "Ürt.Sip."},
                                 {"ROOTPORDERSNO", ftString, 30, "Ürt.Sip.No"},
                                 {"DESCRIPTION", ftString, 0, "Açıklama"}};
    for (const QString& unit : UnitSuffixes)
        fields.insert(fields.end(), {{"QREM" + unit, ftFloat, 0, ("Bakiye " + unit).trimmed()},
                                     {"LINEQUANTITY" + unit, ftFloat, 0, ("Satır Miktarı " + unit).trimmed()},
                                     {"QRESERVE" + unit, ftFloat, 0, "Sipariş Rezerv" + unit},
                                     {"QRESERVETOTAL" + unit, ftFloat, 0, "Toplam Rezerv" + unit}});
    return fields;
}

TupQuery lotBalances(int stock, const QDateTime& date, const QString& condition) {
    return TupQuery(QString(lotBalanceQuery).arg(condition), date, stock, session().CompanyId);
}

void addReservations(TupMemoryData& list, const LotExitRequest& request, const DataSet* orderLinks) {
    LotLister(list, request).addReservations(orderLinks);
}

void fillLotList(TupMemoryData& list, const LotExitRequest& request, const DataSet* orderLinks, bool allDepots) {
    const Quiet quiet(list);
    list.Cancel();
    list.EmptyTable();
    LotLister lister(list, request);
    lister.listBalances(allDepots);
    lister.takeOverExitRows();
    lister.addReservations(orderLinks);
    list.First();
}

} // namespace kavrel
