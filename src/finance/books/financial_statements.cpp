#include "finance/books/financial_statements.h"

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "posting/vouchers/voucher.h"

namespace kavrel {
namespace {

constexpr int MainAccountLength = 3;

/// The debit and credit of each main account: the open lines of the period, without its closing voucher.
QString mainAccountSums(BookStatement& statement, int periodId, const QDate& from, const QDate& to,
                        const QString& more = {}) {
    QString text = QString(R"(SELECT LEFT(C.ACCNO, %1) AS NO, SUM(I.DEBIT) AS D, SUM(I.CREDIT) AS C
        FROM ACCRECEIPT H
        JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
        JOIN ACC C ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND C.ACCID = I.ACCID
        WHERE H.COMPANYID = )")
                       .arg(MainAccountLength) +
                   statement.parameter(session().CompanyId) + " AND H.CPERIODID = " + statement.parameter(periodId) +
                   QString(" AND H.STATUS = 2 AND H.TRANSTYPE <> %1").arg(ClosingVoucher);
    if (from.isValid())
        text += " AND H.TRANSDATE >= " + statement.parameter(from);
    if (to.isValid())
        text += " AND H.TRANSDATE < " + statement.parameter(to.addDays(1));
    return text + more + QString(" GROUP BY LEFT(C.ACCNO, %1)").arg(MainAccountLength);
}

QString periodRowCond(BookStatement& statement, const QString& alias, int periodId) {
    return alias + ".COMPANYID = " + statement.parameter(session().CompanyId) + " AND " + alias +
           ".CPERIODID = " + statement.parameter(periodId);
}

} // namespace

int previousPeriodId() {
    return db()
        .scalar(R"(SELECT TOP 1 P.COMPANYID FROM COMPANY P JOIN COMPANY N ON N.COMPANYID = :PERIOD
                   WHERE P.PARENTID = N.PARENTID AND P.COMPANYTYPE = 2 AND P.FINISHDATE < N.STARTDATE
                   ORDER BY P.FINISHDATE DESC)",
                session().CPeriodId)
        .toInt();
}

BookStatement balanceSheet(const QDate& day) {
    BookStatement statement;
    const int period = session().CPeriodId, previous = previousPeriodId();
    const QString current = mainAccountSums(statement, period, {}, day);
    const QString before = mainAccountSums(statement, previous, {}, {});
    // An asset's balance is its debit surplus, a resource's its credit surplus: the contra accounts come out negative.
    const QString side = "CASE WHEN LEFT(N.NO, 1) IN ('1', '2') THEN %1.D - %1.C ELSE %1.C - %1.D END";
    statement.text = "WITH CUR AS (" + current + "), PRE AS (" + before + R"(),
        NOS AS (SELECT NO FROM CUR UNION SELECT NO FROM PRE),
        GROUPS AS (SELECT ACCNO, ACCNAME, ROW_NUMBER() OVER (PARTITION BY LEFT(ACCNO, 1) ORDER BY ACCNO) AS PLACE
                   FROM ACC G WHERE )" +
                     periodRowCond(statement, "G", period) + R"( AND LEN(ACCNO) = 2),
        RESULT AS (SELECT 1 AS ONE, ISNULL((SELECT SUM(C - D) FROM CUR WHERE LEFT(NO, 1) IN ('6', '7')), 0) AS CARI,
                          ISNULL((SELECT SUM(C - D) FROM PRE WHERE LEFT(NO, 1) IN ('6', '7')), 0) AS ONCEKI)
        SELECT * FROM (
            SELECT CASE WHEN LEFT(N.NO, 1) IN ('1', '2') THEN 'A' ELSE 'P' END AS TARAF, LEFT(N.NO, 1) AS SINIF,
                   ISNULL(K.ACCNAME, '') AS SINIFADI, LEFT(N.NO, 2) AS GRUP, ISNULL(G.ACCNAME, '') AS GRUPADI,
                   ISNULL(G.PLACE, 0) AS GRUPSIRA, N.NO AS HESAPNO, ISNULL(A.ACCNAME, '') AS HESAPADI,
                   ISNULL()" +
                     QString(side).arg("CUR") + ", 0) AS CARI, ISNULL(" + QString(side).arg("PRE") + R"(, 0) AS ONCEKI
            FROM NOS N LEFT JOIN CUR ON CUR.NO = N.NO LEFT JOIN PRE ON PRE.NO = N.NO
            LEFT JOIN ACC A ON )" +
                     periodRowCond(statement, "A", period) + R"( AND A.ACCNO = N.NO
            LEFT JOIN ACC K ON )" +
                     periodRowCond(statement, "K", period) + R"( AND K.ACCNO = LEFT(N.NO, 1)
            LEFT JOIN GROUPS G ON G.ACCNO = LEFT(N.NO, 2)
            WHERE LEFT(N.NO, 1) BETWEEN '1' AND '5'
            UNION ALL
            SELECT 'P', '5', ISNULL(K.ACCNAME, ''), '59', ISNULL(G.ACCNAME, ''), ISNULL(G.PLACE, 0), '',
                   'Gelir Tablosu Hesaplarından Kapatılmamış Dönem Kârı (Zararı)', R.CARI, R.ONCEKI
            FROM RESULT R
            LEFT JOIN ACC K ON )" +
                     periodRowCond(statement, "K", period) + R"( AND K.ACCNO = '5'
            LEFT JOIN GROUPS G ON G.ACCNO = '59'
            WHERE ROUND(R.CARI, 2) <> 0 OR ROUND(R.ONCEKI, 2) <> 0) S
        WHERE ROUND(CARI, 2) <> 0 OR ROUND(ONCEKI, 2) <> 0
        ORDER BY TARAF, SINIF, GRUP, CASE WHEN HESAPNO = '' THEN 'ZZZ' ELSE HESAPNO END)";
    return statement;
}

BookStatement incomeStatement(const BookRange& range) {
    BookStatement statement;
    const int period = session().CPeriodId, previous = previousPeriodId();
    // The vouchers that carry the year's result to 690 (and on from there) would cancel what they carry.
    const auto withoutResultTransfers = [&](int ofPeriod) {
        return R"( AND NOT EXISTS (SELECT 1 FROM ACCRECEIPTITEM T JOIN ACC TA ON TA.COMPANYID = T.COMPANYID
                       AND TA.CPERIODID = T.CPERIODID AND TA.ACCID = T.ACCID
                   WHERE T.COMPANYID = H.COMPANYID AND T.CPERIODID = H.CPERIODID AND T.RECEIPTID = H.RECEIPTID
                     AND TA.ACCNO LIKE '690%') AND C.ACCNO LIKE '6%' AND H.CPERIODID = )" +
               statement.parameter(ofPeriod);
    };
    const QDate from = range.from, to = range.to;
    const QString current = mainAccountSums(statement, period, from, to, withoutResultTransfers(period));
    const QString before = mainAccountSums(statement, previous, from.isValid() ? from.addYears(-1) : from,
                                           to.isValid() ? to.addYears(-1) : to, withoutResultTransfers(previous));
    statement.text = "WITH CUR AS (" + current + "), PRE AS (" + before + R"(),
        SUMS AS (SELECT NO, D, C, 0 AS PD, 0 AS PC FROM CUR UNION ALL SELECT NO, 0, 0, D, C FROM PRE)
        SELECT A.COMPANYID, A.CPERIODID, A.ACCNO AS KOD, A.ACCNAME AS HESAPADI, LEFT(A.ACCNO, 2) AS GRUP,
               ISNULL(G.ACCNAME, '') AS GRUPADI,
               MIN(A.ACCNO) OVER (PARTITION BY LEFT(A.ACCNO, 2), LEN(A.ACCNO)) AS ILKKOD,
               ISNULL(SUM(S.D), 0) AS BORC, ISNULL(SUM(S.C), 0) AS ALACAK,
               ISNULL(SUM(S.PD), 0) AS ONCEKIBORC, ISNULL(SUM(S.PC), 0) AS ONCEKIALACAK
        FROM ACC A
        LEFT JOIN ACC G ON )" +
                     periodRowCond(statement, "G", period) + R"( AND G.ACCNO = LEFT(A.ACCNO, 2) AND LEN(A.ACCNO) = 3
        LEFT JOIN SUMS S ON LEFT(S.NO, LEN(A.ACCNO)) = A.ACCNO
        WHERE )" + periodRowCond(statement, "A", period) +
                     R"( AND A.ACCNO LIKE '6%' AND LEN(A.ACCNO) <= 3
        GROUP BY A.COMPANYID, A.CPERIODID, A.ACCNO, A.ACCNAME, G.ACCNAME
        ORDER BY A.ACCNO)";
    return statement;
}

double ledgerBalance(const QString& accountNumber, const QDate& from, const QDate& to) {
    return db()
        .scalar(R"(SELECT ISNULL(SUM(I.DEBIT), 0) - ISNULL(SUM(I.CREDIT), 0) FROM ACCRECEIPT H
                   JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID
                                        AND I.RECEIPTID = H.RECEIPTID
                   JOIN ACC C ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND C.ACCID = I.ACCID
                   WHERE H.COMPANYID = :COMPANY AND H.CPERIODID = :PERIOD AND H.STATUS = 2 AND C.ACCNO LIKE :NUMBER
                     AND H.TRANSDATE >= :FROM AND H.TRANSDATE < :AFTER)",
                session().CompanyId, session().CPeriodId, likePrefix(accountNumber), from, to.addDays(1))
        .toDouble();
}

} // namespace kavrel
