#include "finance/ledger/card_transfer.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/session/session.h"
#include "platform/data/document_writes.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// What belongs to the card itself, or lists it as a fact of its own, stays with it.
const QStringList keptTables{"ACTBANK",       "ACTCONTACTS",        "ACTEVENTS",   "ACTGLBPAYMENT",     "ACTSTOCKCONT",
                             "ACTMATRIX",     "ACTPICTURE",         "STOCKPRICE",  "STOCKPICTURE",      "STOCKALTER",
                             "STOCKCARDACC",  "STOCKLOTSINSPECTOR", "STOCKUNITS",  "STOCKPRINTERS",     "STOCKBARCODES",
                             "STOCKGRADE",    "PPROCYCLE",          "STOCKMATRIX", "STOCKMIXEDPACKAGE", "STOCKPRICELOG",
                             "DEPOTTRANSAUTH"};

struct Reference {
    QString table, column;
};

std::vector<Reference> references(const QString& kind) {
    const QString company = QString::number(session().CompanyId);
    QStringList kept = keptTables;
    kept << kind << "USRVE_STOCK_301_" + company << "USRVE_ACT_401_" + company;
    const sql::Result found = db().select(R"(
        SELECT DISTINCT T.name, C.name FROM sys.tables T JOIN sys.columns C ON C.object_id = T.object_id
        WHERE C.name LIKE :PREFIX ORDER BY T.name, C.name)",
                                          likePrefix(kind + "ID"));
    std::vector<Reference> references;
    for (const Values& row : found.rows)
        if (!kept.contains(row[0].toString().toUpper()))
            references.push_back({row[0].toString().toUpper(), row[1].toString().toUpper()});
    return references;
}

bool dated(const CardTransfer& transfer) { return transfer.kind == "ACC" && transfer.from.isValid(); }

/// The rows of a table that the transfer moves, as a condition on alias R.
QString movedRows(const CardTransfer& transfer, const Reference& reference) {
    QString condition = "R." + reference.column + " = :SOURCE";
    if (tableHasColumn(reference.table, "COMPANYID"))
        condition += " AND R.COMPANYID = :COMPANY";
    if (!dated(transfer))
        return condition;
    if (reference.table == "ACCRECEIPTITEM" || reference.table == "DACCRECEIPTITEM") {
        const QString header = reference.table == "ACCRECEIPTITEM" ? "ACCRECEIPT" : "DACCRECEIPT";
        condition += " AND R.RECEIPTID IN (SELECT A.RECEIPTID FROM " + header +
                     " A WHERE A.COMPANYID = R.COMPANYID AND A.TRANSDATE BETWEEN :B1 AND :B2)";
    } else if (tableHasColumn(reference.table, "TRANSDATE"))
        condition += " AND R.TRANSDATE BETWEEN :B1 AND :B2";
    return condition;
}

Value parameterValue(const QString& name, const CardTransfer& transfer) {
    return name == "SOURCE"    ? Value(transfer.sourceId)
           : name == "TARGET"  ? Value(transfer.targetId)
           : name == "COMPANY" ? Value(session().CompanyId)
           : name == "B1"      ? Value(transfer.from)
                               : Value(QDateTime(transfer.to, QTime(23, 59)));
}

void run(const QString& text, const CardTransfer& transfer) {
    TupQuery statement;
    statement.sql(text);
    for (const QString& name : statement.ParamNames())
        statement.ParamByName(name) = parameterValue(name, transfer);
    statement.ExecSQL();
}

void rewrite(const CardTransfer& transfer, const Reference& reference) {
    const QString table = checkedName(reference.table), column = checkedName(reference.column);
    const QString moved = movedRows(transfer, reference);
    const QStringList key = db().tableInfo(reference.table)->primaryKey;
    if (key.contains(reference.column, Qt::CaseInsensitive) && key.contains("ITEMNO", Qt::CaseInsensitive)) {
        // A row that would meet a row of the target under the same key takes the target's next line number.
        QStringList same;
        for (const QString& part : key)
            if (part.compare(reference.column, Qt::CaseInsensitive) != 0)
                same += "X." + checkedName(part) + " = R." + checkedName(part);
        TupQuery clashes;
        clashes.sql("SELECT R.* FROM " + table + " R WHERE " + moved + " AND EXISTS (SELECT 1 FROM " + table +
                    " X WHERE X." + column + " = :TARGET AND " + same.join(" AND ") + ")");
        for (const QString& name : clashes.ParamNames())
            clashes.ParamByName(name) = parameterValue(name, transfer);
        clashes.Requery();
        for (DataRow clash : clashes.rows()) {
            QStringList row;
            Values values{transfer.targetId, transfer.targetId};
            for (const QString& part : key) {
                row += checkedName(part) + " = :K" + QString::number(values.size());
                values.push_back(clash[part].value());
            }
            db().run("UPDATE " + table + " SET " + column +
                         " = :TARGET, ITEMNO = (SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM " + table + " WHERE " + column +
                         " = :TARGET2) WHERE " + row.join(" AND "),
                     values);
        }
    }
    run("UPDATE R SET " + column + " = :TARGET FROM " + table + " R WHERE " + moved, transfer);
}

} // namespace

QString transferRefusal(const CardTransfer& transfer) {
    if (transfer.sourceId == 0 || transfer.targetId == 0)
        return "Aktarılacak ve aktarılan hesabı seçiniz.";
    if (transfer.sourceId == transfer.targetId)
        return "Bu hesaptaki kayıtlar aynı hesaba aktarılamaz.";
    // Vouchers that went into the e-ledger or the approved journal are as they were printed and sent.
    for (const Reference& reference : references(transfer.kind)) {
        if (reference.table != "ACCRECEIPTITEM")
            continue;
        TupQuery fixed;
        fixed.sql("SELECT COUNT(*) AS N FROM ACCRECEIPTITEM R JOIN ACCRECEIPT H ON H.COMPANYID = R.COMPANYID AND "
                  "H.CPERIODID = R.CPERIODID AND H.RECEIPTID = R.RECEIPTID LEFT JOIN COMPANY P ON P.COMPANYID = "
                  "H.CPERIODID WHERE " +
                  movedRows(transfer, reference) +
                  " AND (ISNULL(H.EDEFTERLOCKED, 0) = 1 OR H.TRANSDATE <= P.LASTAPPROVEACCDATE)");
        for (const QString& name : fixed.ParamNames())
            fixed.ParamByName(name) = parameterValue(name, transfer);
        fixed.Requery();
        if (fixed["N"].AsInteger() > 0)
            return QString("Bu hesabın e-deftere gönderilmiş ya da onaylı yevmiyeye basılmış %1 fiş satırı var; "
                           "aktarılamaz.")
                .arg(fixed["N"].AsInteger());
    }
    return {};
}

void transferCard(const CardTransfer& transfer) {
    inTransaction([&] {
        lockBooks();
        // The card's records move to another card in every table and period of the company, documents among them,
        // as a maintenance of the cards: no document is saved again, and each keeps all else it holds.
        for (const Reference& reference : references(transfer.kind))
            maintainDocuments({.tables = {reference.table}, .company = session().CompanyId},
                              [&] { rewrite(transfer, reference); });
        // The general voucher names its cards by kind.
        run("UPDATE R SET CARDID = :TARGET FROM PUBLICRECEIPTITEM R WHERE R.TRANSCODE = '" +
                checkedName(transfer.kind) + "' AND R.CARDID = :SOURCE AND R.COMPANYID = :COMPANY",
            transfer);
    });
}

} // namespace kavrel
