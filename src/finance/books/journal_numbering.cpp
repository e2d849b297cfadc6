#include "finance/books/journal_numbering.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int PaddedLength = 6;

QString listed(const QString& conditions, const QDate& from = {}, const QDate& to = {}) {
    TupQuery vouchers("SELECT RECEIPTNO, RECEIPTID FROM ACCRECEIPT WHERE" + CompanyPeriodCond() + conditions +
                      " ORDER BY TRANSDATE, RECEIPTID");
    if (from.isValid()) {
        vouchers.ParamByName("FROM") = from;
        vouchers.ParamByName("TO") = to.addDays(1);
    }
    vouchers.Requery();
    QString text;
    for (DataRow voucher : vouchers.rows())
        text +=
            "Fiş No : " + voucher["RECEIPTNO"].AsString() + " / Fiş Ref. : " + voucher["RECEIPTID"].AsString() + "\r\n";
    return text;
}

/// A heading framed above and below by rows of asterisks as long as itself.
QString framed(const QString& heading) {
    const QString stars(heading.size(), u'*');
    return stars + "\r\n" + heading + "\r\n" + stars + "\r\n";
}

QString restartPartition(NumberRestart restart) {
    switch (restart) {
    case NumberRestart::Daily:
        return "PARTITION BY CAST(TRANSDATE AS DATE) ";
    case NumberRestart::DailyByType:
        return "PARTITION BY CAST(TRANSDATE AS DATE), TRANSTYPE ";
    case NumberRestart::Monthly:
        // A month of one year is not that of another, in a range that holds both.
        return "PARTITION BY YEAR(TRANSDATE), MONTH(TRANSDATE) ";
    default:
        return {};
    }
}

} // namespace

ELedgerEntry lastELedgerEntry() {
    const TupQuery latest("SELECT TOP 1 PERIODEND, LASTYEVMIYE FROM EDEFTERLIST WHERE COMPANYID = :COMPANYID "
                          "ORDER BY PERIODSTART DESC",
                          session().CompanyId);
    if (latest.IsEmpty())
        return {};
    return {true, QDate::fromString(latest["PERIODEND"].AsString().trimmed(), "yyyy-MM-dd"),
            latest["LASTYEVMIYE"].AsInteger()};
}

QString eLedgerRefusal(const NumberingRequest& request, const ELedgerEntry& entry) {
    // A new year begins its journal at 1 again; within a year, numbers already sent may not be given twice.
    if (request.first < entry.lastNumber && request.from.month() != 1 &&
        !(entry.periodEnd.isValid() && entry.periodEnd.year() < request.from.year()))
        return QString("Numaralandırma kıstaslara uygun değil.\r\n%1 değerinden küçük olamaz !").arg(entry.lastNumber);
    if (entry.found && request.from <= entry.periodEnd)
        return "Numaralandırma kıstaslara uygun değil.\r\nBaşlangıç Tarihi son Yevmiye tarihinden küçük olamaz !";
    return {};
}

QString numberingObstacles(const QDate& from, const QDate& to) {
    const QString untyped =
        listed(" AND TRANSDATE >= :FROM AND TRANSDATE < :TO AND ISNULL(TRANSTYPE, 0) = 0", from, to);
    const QString undated = listed(" AND TRANSDATE IS NULL");
    if (untyped.isEmpty() && undated.isEmpty())
        return {};
    const QString typeHeading = "Fiş Tipi tanımsız olanlar mevcut : ",
                  dateHeading = "Fiş Tarihi tanımsız olanlar mevcut : ";
    QString text = "Numaralandırmaya devam edilemiyor.\r\n\r\n";
    if (!untyped.isEmpty())
        text += framed(typeHeading) + untyped;
    if (!undated.isEmpty())
        text += framed(dateHeading) + undated;
    return text;
}

QString paddedVoucherNumber(int counter) {
    const QString digits = QString::number(counter);
    return digits.size() < PaddedLength ? digits.rightJustified(PaddedLength, u'0') : digits;
}

// The numbers are marks on the stored vouchers: the run changes no voucher but its number.
void numberVouchers(const NumberingRequest& request) {
    const QString order = "ORDER BY TRANSDATE, TRANSTYPE, INSERTDATE, RECEIPTID";
    const QString inRange = AliasCompanyPeriodCond("R") + " AND R.TRANSDATE >= :FROM AND R.TRANSDATE < :TO";
    inTransaction([&] {
        lockBooks();
        if (request.target == NumberingTarget::JournalNumbers) {
            markDocuments("ACCRECEIPT", "TRANSDATE >= :FROM AND TRANSDATE < :TO AND STATUS <> 2",
                          {request.from, request.to.addDays(1)}, {{"ACCBOOKNO", 0}});
            markDocumentsFrom("ACCRECEIPT",
                              "SELECT RECEIPTID, :FIRST - 1 + ROW_NUMBER() OVER (" + order +
                                  ") AS ACCBOOKNO FROM ACCRECEIPT R WHERE" + inRange + " AND R.STATUS = 2",
                              {request.first, request.from, request.to.addDays(1)}, {"ACCBOOKNO"});
            return;
        }
        // The first run continues from the number asked; every later one starts from 1. Runs are unbroken in this
        // order, so a voucher belongs to the first exactly when its place in the run is its place in the range.
        const QString number = "CASE WHEN N.SEQ = N.RUNSEQ THEN :FIRST - 1 + N.RUNSEQ ELSE N.RUNSEQ END";
        markDocumentsFrom("ACCRECEIPT",
                          QString(R"(SELECT N.RECEIPTID, CASE WHEN LEN(CAST(%1 AS VARCHAR(12))) < %2
                     THEN RIGHT(REPLICATE('0', %2) + CAST(%1 AS VARCHAR(12)), %2) ELSE CAST(%1 AS VARCHAR(12)) END
                     AS RECEIPTNO
            FROM (SELECT RECEIPTID, ROW_NUMBER() OVER (%3) AS SEQ, ROW_NUMBER() OVER (%4%3) AS RUNSEQ
                  FROM ACCRECEIPT R WHERE %5) N)")
                              .arg(number)
                              .arg(PaddedLength)
                              .arg(order, restartPartition(request.restart), inRange),
                          {request.first, request.from, request.to.addDays(1)}, {"RECEIPTNO"});
    });
}

} // namespace kavrel
