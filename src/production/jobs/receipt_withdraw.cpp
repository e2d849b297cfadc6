// What a deleted production receipt takes back beside its own rows, and what refuses its delete.
#include "production/jobs/receipt_withdraw.h"

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "production/jobs/receipt_saving.h"
#include "production/packages/package_stock.h"

#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace kavrel::production {
namespace {

/// The lots that the receipt's product and by-products entered as.
std::vector<int> lotsOf(int receipt, int productLot) {
    std::vector<int> lots;
    if (productLot > 0)
        lots.push_back(productLot);
    for (const Values& row : db().select("SELECT DISTINCT STOCKLOTSID FROM PRECEIPTOTHERPRO WHERE" +
                                             CompanyPeriodCond() + " AND RECEIPTID = :ID AND STOCKLOTSID > 0",
                                         receipt)
                                 .rows)
        if (std::ranges::find(lots, row[0].toInt()) == lots.end())
            lots.push_back(row[0].toInt());
    return lots;
}

QString idList(const std::vector<int>& ids) {
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(", ");
}

/// The package that the posting made of the receipt, while it is open and holds nothing but the receipt's product: it
/// goes with the receipt.
const char* const ownPackage = R"(
    P.PRECEIPTOTID = :ID AND P.STATUS = 2
    AND NOT EXISTS (SELECT 1 FROM PPACKAGEITEM X WHERE X.COMPANYID = P.COMPANYID AND X.CPERIODID = P.CPERIODID
                     AND X.PPACKAGEID = P.PPACKAGEID AND ISNULL(X.PJOBENTRYID, 0) <> :ID))";

bool packagesFilledFrom(int receipt) {
    return db().scalar("SELECT COUNT(*) FROM PPACKAGEITEM I WHERE" + AliasCompanyCond("I") +
                           " AND I.PJOBENTRYID = :ID AND NOT EXISTS (SELECT 1 FROM PPACKAGE P WHERE P.COMPANYID = "
                           "I.COMPANYID AND P.CPERIODID = I.CPERIODID AND P.PPACKAGEID = I.PPACKAGEID AND" +
                           ownPackage + ")",
                       receipt)
               .toInt() > 0;
}

/// The number of a lot of the receipt's that another document moved: anything but the entries of production receipts,
/// which make a lot that several receipts enter as. Empty when none was.
QString lotMovedByOthers(int receipt, const std::vector<int>& lots) {
    if (lots.empty())
        return {};
    const QString notOwn = " AND NOT (T.ROOT = :KIND AND T.ROOTID = :ID AND T.CPERIODID = :PI)";
    return db()
        .scalar("SELECT TOP 1 L.LOTNO FROM STOCKLOTS L WHERE L.COMPANYID = :CI AND L.STOCKLOTSID IN (" + idList(lots) +
                    ") AND (EXISTS (SELECT 1 FROM STOCKTRANS T WHERE T.COMPANYID = L.COMPANYID"
                    " AND T.STOCKLOTSID = L.STOCKLOTSID" +
                    notOwn + " AND NOT (T.ROOT = :KIND AND T.QENTRY > 0))" +
                    " OR EXISTS (SELECT 1 FROM STOCKLOTSTRANS T WHERE T.COMPANYID = L.COMPANYID"
                    " AND T.STOCKLOTSID = L.STOCKLOTSID" +
                    notOwn + ")) ORDER BY L.STOCKLOTSID",
                session().CompanyId, ReceiptKind, receipt, session().CPeriodId)
        .toString()
        .trimmed();
}

/// The serial numbers that the receipt entered, by their rows of its own.
const char* const enteredSerials = R"(
    FROM STOCKSERIESTRANS R JOIN STOCKSERIES S ON S.COMPANYID = R.COMPANYID AND S.STOCKID = R.STOCKID
     AND S.STOCKSERIESID = R.STOCKSERIESID
    WHERE R.COMPANYID = :CI AND R.CPERIODID = :PI AND R.ROOT = :KIND AND R.ROOTID = :ID AND R.ENTRYEXIT = 1)";

/// The number of a serial that the receipt entered and that another document moved or a package holds since.
QString serialMovedByOthers(int receipt) {
    return db()
        .scalar(QString("SELECT TOP 1 S.SERIESNO") + enteredSerials + R"(
                AND (EXISTS (SELECT 1 FROM STOCKSERIESTRANS O WHERE O.COMPANYID = R.COMPANYID AND O.STOCKID = R.STOCKID
                              AND O.STOCKSERIESID = R.STOCKSERIESID
                              AND NOT (O.ROOT = :KIND AND O.ROOTID = :ID AND O.CPERIODID = :PI))
                     OR EXISTS (SELECT 1 FROM PPACKAGEITEM P WHERE P.COMPANYID = R.COMPANYID AND P.STOCKID = R.STOCKID
                              AND P.STOCKSERIESID = R.STOCKSERIESID))
                ORDER BY S.SERIESNO)",
                session().CompanyId, session().CPeriodId, ReceiptKind, receipt)
        .toString()
        .trimmed();
}

/// The package that the posting made goes as a package goes, with its own rules.
void withdrawOwnPackages(int receipt) {
    for (const Values& row :
         db().select("SELECT P.PPACKAGEID FROM PPACKAGE P WHERE" + AliasCompanyPeriodCond("P") + " AND" + ownPackage,
                     receipt)
             .rows)
        withdrawDocument({.kind = PackageKind, .id = row[0].toInt(), .table = "PPACKAGE"});
}

/// The cards of the serial numbers that the receipt entered; their movements go with the receipt's other rows.
void removeSerialCards(int receipt) {
    db().execute(QString("DELETE FROM STOCKSERIES WHERE COMPANYID = :CI AND EXISTS (SELECT 1") + enteredSerials +
                     " AND S.STOCKID = STOCKSERIES.STOCKID AND S.STOCKSERIESID = STOCKSERIES.STOCKSERIESID)",
                 session().CompanyId, session().CPeriodId, ReceiptKind, receipt);
}

const char* const balanceTable = "STOCKBALANCE";

/// Whether the lot's card was made by the lots' rules of production, which a receipt's posting or save ran; a card
/// that someone entered, whose number a receipt named, stays.
bool madeByProduction(int lot) {
    return db().scalar("SELECT COUNT(*) FROM STOCKLOTS WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT"
                       " AND INSERTUSERID = -1",
                       session().CompanyId, lot)
               .toInt() > 0;
}

/// The receipt that a change saves again and the job order that it counted in before the change, while the save
/// runs; a save that failed on the way leaves it to none other.
struct BeforeChange {
    int receipt = 0, jobOrder = 0;
};
thread_local BeforeChange beforeChange;

/// What a work station's receipt counts in: its station's counter and its job order's progress.
void countAgain(int station, int jobOrder) {
    if (station <= 0)
        return;
    db().execute("EXEC KVAMSTATIONCOUNT :CI, :PI, :STATION", session().CompanyId, session().CPeriodId, station);
    db().execute("EXEC KVAMJOBORDERPROGRESS :CI, :JOBORDER, :STATION", session().CompanyId, jobOrder, station);
}

} // namespace

// A lot named by nothing but the receipt that made it goes with the receipt.
bool lotIsNamed(int lot) {
    // The tables that have a lot's column, as the database has them: read again once the connection has heard of a
    // table made or changed since, as an upgrade that runs meanwhile makes them, or is made again.
    thread_local struct {
        quint64 mark = 0;
        QString reads;
    } kept;
    const quint64 mark = db().rowsChangeMark({"INFORMATION_SCHEMA.COLUMNS"});
    if (mark == 0 || mark != kept.mark) {
        QStringList tables;
        for (const Values& table : db().select(R"(
                SELECT C.TABLE_NAME,
                       CASE WHEN EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS K
                                         WHERE K.TABLE_NAME = C.TABLE_NAME AND K.COLUMN_NAME = 'COMPANYID')
                            THEN 1 ELSE 0 END
                FROM INFORMATION_SCHEMA.COLUMNS C
                JOIN INFORMATION_SCHEMA.TABLES T ON T.TABLE_NAME = C.TABLE_NAME AND T.TABLE_TYPE = 'BASE TABLE'
                WHERE C.COLUMN_NAME = 'STOCKLOTSID' AND C.TABLE_NAME <> 'STOCKLOTS' ORDER BY C.TABLE_NAME)")
                                       .rows) {
            const QString name = table[0].toString();
            // The balances that the movements keep name it for as long as it holds a quantity.
            const QString balance = name.compare(balanceTable, Qt::CaseInsensitive) == 0 ? " AND QREM <> 0" : "";
            tables << "SELECT 1 WHERE EXISTS (SELECT 1 FROM [" + name + "] WHERE STOCKLOTSID = :LOT" +
                          (table[1].toInt() == 1 ? QString(" AND COMPANYID = :CI") : QString()) + balance + ")";
        }
        kept = {mark, tables.join(" UNION ALL ")};
    }
    return !kept.reads.isEmpty() && !db().select(kept.reads, lot, session().CompanyId).rows.empty();
}

QString refusalToWithdrawReceipt(int receipt) {
    if (packagesFilledFrom(receipt))
        return "Bu Üretim Fişinden Paket Yapılmış. Silemezsiniz";
    const int productLot =
        db().scalar("SELECT STOCKLOTSID FROM PRECEIPTOT WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", receipt)
            .toInt();
    if (const QString lot = lotMovedByOthers(receipt, lotsOf(receipt, productLot)); !lot.isEmpty())
        return lot + " Nolu Lot Başka Evraklarda Hareket Görmüş. Üretim Fişini Silemezsiniz";
    if (const QString serial = serialMovedByOthers(receipt); !serial.isEmpty())
        return serial + " Nolu Seri Başka Evraklarda Hareket Görmüş. Üretim Fişini Silemezsiniz";
    return {};
}

void withdrawReceipt(const StoredDocument& stored) {
    if (const QString refusal = refusalToWithdrawReceipt(stored.id); !refusal.isEmpty())
        throw SaveRefused(refusal);
    withdrawOwnPackages(stored.id);
    removeSerialCards(stored.id);
}

void noteReceiptBeforeChange(const StoredDocument& stored) {
    beforeChange = {.receipt = stored.id, .jobOrder = stored.header["PJOBORDERID"].toInt()};
}

void followChangedReceipt(const WrittenDocument& written, const DocumentInSave& receipt) {
    const BeforeChange noted = std::exchange(beforeChange, {});
    const int before = noted.receipt == written.id ? noted.jobOrder : 0;
    if (receipt.draft.id <= 0)
        return;
    // Its lots' rows stay as the posting wrote them, on the receipt's day and under its number as they are now.
    db().execute("UPDATE STOCKLOTSTRANS SET TRANSDATE = :DAY, ROOTRECEIPTNO = LEFT(:NO, 20) WHERE" +
                     CompanyPeriodCond() + " AND ROOT = :KIND AND ROOTID = :ID",
                 written.header["TRANSDATE"].value(), written.header["RECEIPTNO"].value(), ReceiptKind, written.id);
    const int station = written.header["PWORKSTATIONID"].AsInteger(),
              jobOrder = written.header["PJOBORDERID"].AsInteger();
    countAgain(station, jobOrder);
    if (before > 0 && before != jobOrder)
        countAgain(station, before);
}

void followWithdrawnReceipt(const StoredDocument& stored) {
    const std::vector<int> lots = lotsOf(stored.id, stored.header["STOCKLOTSID"].toInt());
    db().execute("EXEC KVAMPRECEIPTWITHDRAW :CI, :PI, :ID, :JOBORDER, :STATION, :DAY", session().CompanyId,
                 session().CPeriodId, stored.id, stored.header["PJOBORDERID"].toInt(),
                 stored.header["PWORKSTATIONID"].toInt(), stored.header["TRANSDATE"]);
    for (const int lot : lots)
        if (madeByProduction(lot) && !lotIsNamed(lot))
            for (const char* table : {"STOCKLOTS", balanceTable})
                db().execute(QString("DELETE FROM ") + table + " WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT",
                             session().CompanyId, lot);
}

} // namespace kavrel::production
