#include "finance/books/book_statements.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "platform/data/formats.h"
#include "posting/vouchers/voucher.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int MainAccountLength = 3;

const QString linesOfVoucher =
    "JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID";
const QString accountOfLine =
    "JOIN ACC C ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND C.ACCID = I.ACCID";
const QString typeName = "dbo.GETTYPEVALUE(H.TRANSTYPE)";

QString dateCondition(BookStatement& statement, const BookRange& range) {
    QString condition;
    if (range.from.isValid())
        condition += " AND H.TRANSDATE >= " + statement.parameter(range.from);
    if (range.to.isValid())
        condition += " AND H.TRANSDATE < " + statement.parameter(range.to.addDays(1));
    return condition;
}

QString accountsBetween(BookStatement& statement, const BookRange& range, const QString& number) {
    QString condition;
    if (!range.firstAccount.isEmpty())
        condition += " AND " + number + " >= " + statement.parameter(range.firstAccount);
    if (!range.lastAccount.isEmpty())
        condition += " AND " + number + " <= " + statement.parameter(range.lastAccount);
    return condition;
}

/// A range of one account takes its sub-accounts too.
QString accountCondition(BookStatement& statement, const BookRange& range, const QString& number) {
    if (!range.firstAccount.isEmpty() && range.firstAccount == range.lastAccount)
        return " AND " + number + " LIKE " + statement.parameter(likePrefix(range.firstAccount));
    return accountsBetween(statement, range, number);
}

/// Pairs each account (CHILD) with itself and with every account whose number begins its own (PARENT). Matching each
/// beginning exactly takes time in proportion to the chart; a LIKE between all accounts, to its square.
QString accountTree() {
    return R"(SELECT P.ACCID AS PARENT, B.ACCID AS CHILD FROM ACC B
        JOIN (VALUES (0), (10), (20), (30), (40)) TENS (N) ON TENS.N < LEN(B.ACCNO)
        JOIN (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10)) ONES (N) ON TENS.N + ONES.N <= LEN(B.ACCNO)
        JOIN ACC P ON P.COMPANYID = B.COMPANYID AND P.CPERIODID = B.CPERIODID
                  AND P.ACCNO = LEFT(B.ACCNO, TENS.N + ONES.N) AND LEN(P.ACCNO) = TENS.N + ONES.N
        WHERE)" +
           AliasCompanyPeriodCond("B");
}

QString trialBalanceAccounts(BookStatement& statement, const BookRange& range, const TrialBalanceOptions& options) {
    QString condition = AliasCompanyPeriodCond("A") + accountsBetween(statement, range, "A.ACCNO");
    for (const auto& [column, code] : options.codes)
        if (!code.isEmpty())
            condition += " AND A." + checkedName(column) + " = " + statement.parameter(code);
    if (options.numberLength > 0)
        condition += " AND LEN(A.ACCNO) = " + statement.parameter(options.numberLength);
    if (options.hidesIdle)
        condition += " AND (T.DEBIT > 0 OR T.CREDIT > 0)";
    if (options.hidesSettled)
        condition += " AND T.DEBIT <> T.CREDIT";
    return condition;
}

} // namespace

QString BookStatement::parameter(const Value& value) {
    values.push_back(value);
    return ":P" + QString::number(values.size() - 1);
}

void BookStatement::openIn(TupQuery& query) const {
    query.sql(text);
    for (const QString& name : query.ParamNames())
        query.ParamByName(name) = values.at(name.mid(1).toInt());
    query.Requery();
}

QString BookStatement::withValues() const {
    static const QRegularExpression parameter(R"(:P(\d+))");
    const QString source = text.simplified();
    QString written;
    qsizetype done = 0;
    for (const auto& found : parameter.globalMatch(source)) {
        const Value& value = values.at(found.captured(1).toInt());
        written += source.mid(done, found.capturedStart() - done);
        written += value.isText()     ? QuoteStr(value.toString())
                   : value.isNumber() ? value.toString()
                                      : DateToSqlConvert(value.toDate());
        done = found.capturedEnd();
    }
    return written + source.mid(done);
}

QString voucherLines(BookStatement& statement, const BookRange& range, const QString& joins) {
    return " FROM ACCRECEIPT H " + linesOfVoucher + u' ' + joins + " WHERE" + AliasCompanyPeriodCond("H") +
           " AND H.STATUS = 2" + dateCondition(statement, range);
}

// The lines are summed once for each account, and only those sums go up the tree.
BookStatement trialBalance(const BookRange& range, const TrialBalanceOptions& options) {
    const bool byCurrency = options.split == TrialBalanceOptions::ByCurrency;
    const bool byMonth = options.split == TrialBalanceOptions::ByMonth;
    const QString split = byCurrency ? "I.CURRCODE" : byMonth ? "MONTH(H.TRANSDATE)" : "";
    const auto ifSplit = [&](const QString& text) { return split.isEmpty() ? QString() : text; };

    QString sums;
    for (const QString& amount :
         QString(byCurrency ? "DEBIT CREDIT QENTRY QEXIT CURRDEBIT CURRCREDIT" : "DEBIT CREDIT QENTRY QEXIT")
             .split(u' '))
        sums += QString(", ISNULL(SUM(%1), 0) AS %1").arg(amount);

    BookStatement statement;
    QString lines = voucherLines(statement, range);
    if (options.withoutClosing)
        lines += QString(" AND H.TRANSTYPE <> %1").arg(ClosingVoucher);
    if (options.withoutOpening)
        lines += QString(" AND H.TRANSTYPE <> %1").arg(OpeningVoucher);
    QString lineSums = sums;
    lineSums.replace("SUM(", "SUM(I.");

    const QString splitColumns =
        byMonth ? ", T.SPLIT AS AY"
        : byCurrency
            ? ", T.SPLIT AS CURRCODE, ISNULL(T.CURRCREDIT, 0) AS DOVIZALACAK, ISNULL(T.CURRDEBIT, 0) AS DOVIZBORC"
            : "";
    statement.text = "WITH TREE AS (" + accountTree() + "), OWN AS (SELECT I.ACCID" +
                     ifSplit(", " + split + " AS SPLIT") + lineSums + lines + " GROUP BY I.ACCID" +
                     ifSplit(", " + split) + R"()
        SELECT A.COMPANYID, A.CPERIODID, A.ACCID, A.ACCNO AS HESAPNO, A.ACCNAME AS HESAPADI,
               CASE WHEN F.MEMBERS > 1 THEN 0 ELSE 1 END AS ALTHESAPMI)" +
                     splitColumns + R"(, ISNULL(T.CREDIT, 0) AS ALACAK, ISNULL(T.DEBIT, 0) AS BORC,
               CASE WHEN T.CREDIT > T.DEBIT THEN T.CREDIT - T.DEBIT ELSE 0 END AS ALACAKBAKIYE,
               CASE WHEN T.DEBIT > T.CREDIT THEN T.DEBIT - T.CREDIT ELSE 0 END AS BORCBAKIYE,
               ISNULL(T.QENTRY, 0) AS GIRISMIKTAR, ISNULL(T.QEXIT, 0) AS CIKISMIKTAR
        FROM ACC A
        LEFT JOIN (SELECT PARENT, COUNT(*) AS MEMBERS FROM TREE GROUP BY PARENT) F ON F.PARENT = A.ACCID
        LEFT JOIN (SELECT PARENT)" +
                     ifSplit(", SPLIT") + sums + " FROM TREE JOIN OWN ON OWN.ACCID = TREE.CHILD GROUP BY PARENT" +
                     ifSplit(", SPLIT") + ") T ON T.PARENT = A.ACCID WHERE" +
                     trialBalanceAccounts(statement, range, options) + " ORDER BY A.ACCNO" + ifSplit(", T.SPLIT");
    return statement;
}

BookStatement journal(const BookRange& range, int firstNumber, JournalOrder order) {
    static const std::map<JournalOrder, QString> orders{
        {JournalOrder::ByAccount, "H.ACCBOOKNO, H.RECEIPTID, TIPI DESC, A.ACCNO, I.ITEMNO"},
        {JournalOrder::BySource, "H.ACCBOOKNO, I.ROOT, I.ROOTID, H.RECEIPTID, I.CREDIT"},
        {JournalOrder::ByEntry, "H.TRANSDATE, H.RECEIPTID, I.ITEMNO"},
        {JournalOrder::ByVoucherNumber, "H.RECEIPTNO, H.TRANSDATE, H.RECEIPTID, I.ITEMNO"}};
    const QString levels = accountOfLine + " JOIN (" + accountTree() + R"() TREE ON TREE.CHILD = I.ACCID
        JOIN ACC A ON A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID AND A.ACCID = TREE.PARENT)";

    BookStatement statement;
    statement.text = "SELECT A.COMPANYID, A.CPERIODID, H.TRANSDATE, H.ACCBOOKNO, " + typeName + R"( AS TRANSTYPENAME,
        H.RECEIPTID, H.RECEIPTNO, A.ACCNO, A.ACCNAME, C.ACCNO AS ALTHESAP, I.DESCRIPTION, I.DEBIT, I.CREDIT, I.ITEMNO,
        I.ROOT, I.ROOTID, I.ROOTRECEIPTNO, CASE WHEN I.DEBIT > 0 THEN 'B' ELSE 'A' END AS TIPI)" +
                     voucherLines(statement, range, levels) + QString(" AND LEN(A.ACCNO) >= %1").arg(MainAccountLength);
    if (firstNumber > 0)
        statement.text += " AND H.ACCBOOKNO >= " + statement.parameter(firstNumber);
    statement.text += " ORDER BY " + orders.at(order) + ", A.ACCNO";
    return statement;
}

int unnumberedVouchers(const BookRange& range) {
    BookStatement statement;
    statement.text = "SELECT COUNT(*) AS N FROM ACCRECEIPT H WHERE" + AliasCompanyPeriodCond("H") +
                     " AND H.STATUS = 2 AND ISNULL(H.ACCBOOKNO, 0) = 0" + dateCondition(statement, range);
    TupQuery count;
    statement.openIn(count);
    return count["N"].AsInteger();
}

QString accountTotalsOfTemplate(const BookRange& range) {
    QString dates;
    if (range.from.isValid())
        dates += " AND H.TRANSDATE >= " + DateToSqlConvert(range.from);
    if (range.to.isValid())
        dates += " AND H.TRANSDATE < " + DateToSqlConvert(range.to.addDays(1));
    return "SELECT ISNULL(SUM(I.DEBIT), 0) AS BORCTOPLAM, ISNULL(SUM(I.CREDIT), 0) AS ALACAKTOPLAM FROM ACCRECEIPT H " +
           linesOfVoucher + u' ' + accountOfLine + " WHERE" + AliasCompanyPeriodCond("H") + dates +
           " AND C.ACCNO = :ACCNO";
}

BookStatement generalLedger(const BookRange& range, bool accountBeforeDescription) {
    const bool allNumbered = !TableHasRecord("ACCRECEIPT", CompanyCond() + " AND ACCBOOKNO = 0");
    BookStatement statement;
    statement.text = R"(SELECT H.COMPANYID, H.CPERIODID, H.TRANSDATE, H.RECEIPTNO, H.ACCBOOKNO, C.ACCID, C.ACCNO,
        C.ACCNAME, I.DESCRIPTION, I.DEBIT, I.CREDIT, I.MAINCODE1)" +
                     voucherLines(statement, range, accountOfLine);
    statement.text += accountCondition(statement, range, "C.ACCNO") + " ORDER BY I.MAINCODE1, " +
                      (allNumbered ? "H.ACCBOOKNO, " : "") + "H.TRANSDATE, " +
                      (accountBeforeDescription ? "C.ACCNO, I.DESCRIPTION" : "I.DESCRIPTION, C.ACCNO");
    return statement;
}

BookStatement subsidiaryLedger(const BookRange& range, const QList<int>& accountIds) {
    // An opening voucher carries all that came before it; one after the first day carries nothing of the range.
    const QDate opened = db().scalar("SELECT MAX(TRANSDATE) FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                                         " AND TRANSTYPE = :TYPE AND STATUS = 2 AND TRANSDATE <= :START",
                                     OpeningVoucher, range.from)
                             .toDate();
    QStringList ids;
    for (const int id : accountIds)
        ids += QString::number(id);

    BookStatement statement;
    const QString moved = "SELECT I.ACCID, H.RECEIPTID, H.RECEIPTNO, H.TRANSDATE, " + typeName +
                          " AS TRANSTYPENAME, I.DESCRIPTION, I.DEBIT, I.CREDIT, I.ITEMNO, I.ROOT, I.ROOTID" +
                          voucherLines(statement, range);
    const QString carried = "SELECT I.ACCID, SUM(I.DEBIT) AS DEBIT, SUM(I.CREDIT) AS CREDIT" +
                            voucherLines(statement, {opened, range.from.addDays(-1)}) + " GROUP BY I.ACCID";
    const QString chosen =
        ids.isEmpty() ? accountCondition(statement, range, "A.ACCNO") : " AND A.ACCID IN (" + ids.join(u',') + u')';
    statement.text = R"(
        SELECT A.ACCID, A.ACCNO, A.ACCNAME, A.COMPANYID, A.CPERIODID, D.RECEIPTID, D.RECEIPTNO, D.TRANSDATE,
               D.TRANSTYPENAME, D.DESCRIPTION, D.DEBIT, D.CREDIT, D.ITEMNO, D.ROOT, D.ROOTID,
               ISNULL(V.DEBIT, 0) AS BORCDEVIR, ISNULL(V.CREDIT, 0) AS ALACAKDEVIR
        FROM ACC A LEFT JOIN ()" +
                     moved + ") D ON D.ACCID = A.ACCID LEFT JOIN (" + carried + ") V ON V.ACCID = A.ACCID WHERE" +
                     AliasCompanyPeriodCond("A") + chosen + R"( AND (D.ACCID IS NOT NULL OR V.DEBIT > 0 OR V.CREDIT > 0)
        ORDER BY A.ACCNO, D.TRANSDATE, D.RECEIPTID, D.ITEMNO)";
    return statement;
}

QString faultyVouchers(const BookRange& range) {
    if (!range.to.isValid())
        return {};
    BookStatement statement;
    statement.text = R"(
        SELECT * FROM (
            SELECT MIN(H.TRANSDATE) AS TRANSDATE, MIN(H.RECEIPTNO) AS RECEIPTNO,
                   CASE WHEN COUNT(I.ITEMNO) = 0 THEN 1 ELSE 0 END AS LACKSLINES,
                   MAX(CASE WHEN I.ITEMNO IS NOT NULL AND ISNULL(I.DEBIT, 0) = 0 AND ISNULL(I.CREDIT, 0) = 0
                       THEN 1 ELSE 0 END) AS HASZEROLINE,
                   CASE WHEN ISNULL(SUM(I.DEBIT), 0) <> ISNULL(SUM(I.CREDIT), 0) THEN 1 ELSE 0 END AS UNBALANCED
            FROM ACCRECEIPT H LEFT )" +
                     linesOfVoucher + " WHERE" + AliasCompanyCond("H") + dateCondition(statement, range) + R"(
            GROUP BY H.CPERIODID, H.RECEIPTID) V
        WHERE LACKSLINES + HASZEROLINE + UNBALANCED > 0 ORDER BY TRANSDATE, RECEIPTNO)";
    TupQuery vouchers;
    statement.openIn(vouchers);

    QString findings;
    for (const auto& [fault, heading] : {std::pair("LACKSLINES", "Fiş Satırları Olmayan Fişler: "),
                                         {"HASZEROLINE", "Fişte Borç ve Alacak 0 olan Fişler: "},
                                         {"UNBALANCED", "Fiş Toplamı Tutmayanlar: "}}) {
        QStringList entries;
        for (DataRow voucher : vouchers.rows())
            if (voucher[fault].AsInteger() == 1)
                entries += " Tarih:" + formatDate(voucher["TRANSDATE"].AsDateTime()) +
                           " No:" + voucher["RECEIPTNO"].AsString();
        entries.removeDuplicates();
        if (!entries.isEmpty())
            findings += heading + ("\r" + entries.join(u'\r')) + u'\r';
    }
    return findings;
}

} // namespace kavrel
