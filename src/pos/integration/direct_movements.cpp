// What a register day writes straight into the movement tables, without a document.
#include "pos/integration/direct_movements.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "pos/integration/register_day.h"

#include <map>

namespace kavrel::pos {
namespace {

/// The day's receipts that are sales and not cancelled whole, as S, with B the branch.
const QString receiptsFrom = R"(
    FROM YAZARKASASATIS S JOIN SUBE B ON B.COMPANYID = S.COMPANYID AND B.SUBEID = S.SUBEID)";
const QString receiptsWhere = R"(
    WHERE S.COMPANYID = :CI AND S.SUBEID = :SUBEID AND S.YAZARKASANO = :NO AND S.TARIH = :DAY
      AND S.FISTIPI <> 'IPTAL')";
const QString receipts = receiptsFrom + receiptsWhere;

/// The paid receipts other than dispatches, as P: who paid (the branch's customer for an anonymous receipt), the
/// kind (104 a return, 101 an invoice, 303 the rest), the group that the cash box keeps apart (a return or a sale to
/// a named customer), the return that the account keeps apart, and the branch's cash box.
const QString paidReceipts = R"(
    (SELECT S.COMPANYID, S.YAZARKASASATISID, S.FISTIPI, S.NAKITALINAN, S.KARTCEKILEN, S.SUBEID,
            ISNULL(NULLIF(S.ACTID, 0), B.ACTID) AS PAYERID,
            CASE S.FISTIPI WHEN 'GPS' THEN 104 WHEN 'FAT' THEN 101 ELSE 303 END AS KIND,
            CASE WHEN S.FISTIPI = 'GPS' OR ISNULL(S.CARI, '') <> '' THEN S.YAZARKASASATISID ELSE 0 END AS GROUPID,
            CASE WHEN S.FISTIPI = 'GPS' THEN S.YAZARKASASATISID ELSE 0 END AS RETURNID,
            B.CASHID AS BOXID
     )" + receipts + R"( AND S.PAYMENTTYPE = 5001 AND S.FISTIPI <> 'IRS') P)";

/// The document type of a kind for the day's branch: its own, else one for every branch.
QString typeOf(const QString& kind) {
    return "(SELECT TOP 1 T.DOCUMENTTYPEID FROM DOCUMENTTYPE T WHERE T.COMPANYID = :CI AND T.ROOT = " + kind +
           " AND (T.SUBEID = :SUBEID OR ISNULL(T.SUBEID, 0) = 0) ORDER BY ISNULL(T.SUBEID, 0) DESC, T.DOCUMENTTYPEID)";
}

const QString cashGroups = R"(
    SELECT P.COMPANYID, P.PAYERID, P.KIND, P.BOXID, P.GROUPID, SUM(P.NAKITALINAN) AS AMOUNT
    FROM )" + paidReceipts +
                           R"( WHERE P.NAKITALINAN > 0
    GROUP BY P.COMPANYID, P.PAYERID, P.KIND, P.BOXID, P.GROUPID)";

const QString accountCashGroups = R"(
    SELECT P.COMPANYID, P.PAYERID, P.KIND, P.BOXID, P.RETURNID, SUM(P.NAKITALINAN) AS AMOUNT
    FROM )" + paidReceipts + R"( WHERE P.NAKITALINAN > 0
    GROUP BY P.COMPANYID, P.PAYERID, P.KIND, P.BOXID, P.RETURNID)";

/// Card payments by the bank of their key, the payer, the instalments and the kind (606 paid back, else 605), with
/// the bank's card terms for one month.
const QString cardGroups = R"(
    SELECT G.*, ISNULL(X.PAYMENTDAY, 0) AS PAYMENTDAY, ISNULL(X.RATE, 0) AS RATE FROM (
        SELECT P.COMPANYID, T.BANKID, P.PAYERID, ISNULL(NULLIF(K.TAKSITNO, 0), 1) AS TAKSITADET,
               CASE WHEN P.FISTIPI = 'GPS' THEN 606 ELSE 605 END AS KIND, SUM(K.KARTCEKILEN) AS AMOUNT
        FROM )" + paidReceipts +
                           R"(
        JOIN YAZARKASASATISKART K ON K.COMPANYID = P.COMPANYID AND K.YAZARKASASATISID = P.YAZARKASASATISID
        JOIN POSKREDITUS T ON T.COMPANYID = P.COMPANYID AND T.SUBEID = P.SUBEID
                          AND T.TUSNO = CAST(K.KARTTUS AS NVARCHAR(2))
        GROUP BY P.COMPANYID, T.BANKID, P.PAYERID, ISNULL(NULLIF(K.TAKSITNO, 0), 1),
                 CASE WHEN P.FISTIPI = 'GPS' THEN 606 ELSE 605 END
        HAVING SUM(P.KARTCEKILEN) > 0) G
    OUTER APPLY (SELECT TOP 1 I.PAYMENTDAY, ISNULL(I.INTERESTRATE, 0) + ISNULL(I.PERCENTAGE, 0) AS RATE
                 FROM BANKPOS D JOIN BANKPOSITEM I ON I.COMPANYID = D.COMPANYID AND I.CPERIODID = D.CPERIODID
                                                  AND I.BANKPOSID = D.BANKPOSID
                 WHERE D.COMPANYID = G.COMPANYID AND D.CPERIODID = :CPI AND D.BANKID = G.BANKID AND D.[MONTH] = 1
                 ORDER BY D.BANKPOSID, I.ITEMNO) X)";

const QString retailAccounts = R"(
    INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT, ROOTID,
                          ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DEBIT, CURRDEBIT, CREDIT, CURRCREDIT, CURRCODE, CURRDATE,
                          CURREXC, DUEDATE, DUEDAY, RECEIPTTYPE)
    SELECT A.COMPANYID, :CPI, A.ACTID, :DAY, :BASE + ROW_NUMBER() OVER (ORDER BY A.ACTID), 3583,
           :NO + ' Yazar Kasa Satış', 7040, :ROOTID, CAST(:ROOTID AS NVARCHAR(20)), 1, A.AMOUNT, A.AMOUNT, 0, 0,
           'TL', :DAY, 1, :DAY, 0, 1
    FROM (SELECT S.COMPANYID, %1 AS ACTID, SUM(S.GENELTOPLAM) AS AMOUNT )" +
                               receipts + R"(
            AND S.FISTIPI NOT IN ('GPS', 'FAT', 'IRS') AND %2
          GROUP BY %3) A)";

const QString retailStock = R"(
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, UNITID, TRANSDATE, ITEMNO, TRANSTYPE, DTRANSTYPE,
                            DESCRIPTION, GROUPCODE, EMPLOYEEID, ROOT, ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO, QENTRY,
                            QEXIT, PRICE, CURRPRICE, TOTAL, CURRTOTAL, CURRCODE, CURRDATE, CURREXC, CURRCODETRANS,
                            CURRDATETRANS, CURREXCTRANS, ACTID, DEPOTID, DISCOUNTTOTAL, VAT, VATTOTAL, RECEIPTTYPE,
                            POSKASA, INSERTDATE, EDITDATE)
    SELECT S.COMPANYID, :CPI, L.STOCKID, K.UNITID, :DAY,
           :BASE + ROW_NUMBER() OVER (ORDER BY S.YAZARKASASATISID, L.ITEMNO), 3583, 0,
           :NO + ' Yazar Kasa ' + ISNULL(S.FISNO, '') + ' Fiş Nolu Satış', S.KASIYERKODU,
           (SELECT TOP 1 E.EMPLOYEEID FROM EMPLOYEE E WHERE E.COMPANYID = S.COMPANYID AND E.EMPLOYEENO = S.KASIYERKODU),
           7040, :ROOTID, CAST(S.YAZARKASASATISID AS NVARCHAR(20)), L.ITEMNO,
           CASE WHEN N.P < 0 THEN L.MIKTAR ELSE 0 END, CASE WHEN N.P >= 0 THEN L.MIKTAR ELSE 0 END,
           ABS(N.P), ABS(N.P), ROUND(ABS(N.P) * L.MIKTAR, 2), ROUND(ABS(N.P) * L.MIKTAR, 2),
           'TL', :DAY, 1, 'TL', :DAY, 1, ISNULL(S.ACTID, 0), B.DEPOTID,
           CASE WHEN N.P >= 0 THEN O.D * L.MIKTAR ELSE 0 END, L.KDV, ROUND(ABS(L.MIKTAR * (O.O - N.P)), 2),
           )" + typeOf("303") +
                            R"(, LEFT(:NO, 3), GETDATE(), GETDATE()
    )" + receiptsFrom + R"(
    JOIN YAZARKASASATISITEM L ON L.COMPANYID = S.COMPANYID AND L.YAZARKASASATISID = S.YAZARKASASATISID
    JOIN STOCK K ON K.COMPANYID = L.COMPANYID AND K.STOCKID = L.STOCKID
    CROSS APPLY (SELECT L.FIYAT - L.FIYAT * (ISNULL(L.ISK1, 0) + ISNULL(L.ISK2, 0) + ISNULL(L.ISK3, 0)) / 100 AS O,
                        L.FIYAT * (ISNULL(L.ISK1, 0) + ISNULL(L.ISK2, 0) + ISNULL(L.ISK3, 0)) / 100 AS D) O
    CROSS APPLY (SELECT O.O / (1 + ISNULL(L.KDV, 0) / 100) AS P) N
    )" + receiptsWhere + " AND S.FISTIPI NOT IN ('GPS', 'FAT', 'IRS')";

const QString cashAccounts = R"(
    INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT, ROOTID,
                          ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DEBIT, CURRDEBIT, CREDIT, CURRCREDIT, PAYMENTCURRCODE,
                          CURRCODE, CURRDATE, CURREXC, CASHID, DUEDATE, DUEDAY, RECEIPTTYPE, INSERTDATE, EDITDATE)
    SELECT G.COMPANYID, :CPI, G.PAYERID, :DAY,
           ISNULL((SELECT MAX(T.ITEMNO) FROM ACTTRANS T WHERE T.COMPANYID = :CI AND T.CPERIODID = :CPI
                   AND T.TRANSDATE = :DAY), 0) + 1 + ROW_NUMBER() OVER (ORDER BY G.PAYERID, G.KIND, G.RETURNID),
           CASE WHEN G.KIND = 104 THEN 3518 ELSE 3519 END, :NO + ' Nolu Yazar Kasa Satış', 7040, :ROOTID,
           CAST(G.RETURNID AS NVARCHAR(20)), 0,
           CASE WHEN G.KIND = 104 THEN G.AMOUNT ELSE 0 END, CASE WHEN G.KIND = 104 THEN G.AMOUNT ELSE 0 END,
           CASE WHEN G.KIND = 104 THEN 0 ELSE G.AMOUNT END, CASE WHEN G.KIND = 104 THEN 0 ELSE G.AMOUNT END, 'TL',
           'TL', :DAY, 1, G.BOXID, :DAY, 0,
           CASE WHEN G.KIND = 104 THEN )" +
                             typeOf("403") + " ELSE " + typeOf("406") + R"( END, :DAY, :DAY
    FROM ()" + accountCashGroups +
                             ") G";

const QString cashBoxes = R"(
    INSERT INTO CASHTRANS (COMPANYID, CPERIODID, CASHID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT, ROOTID,
                           ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DEBIT, CURRDEBIT, CREDIT, CURRCREDIT, CURRCODE, CURRDATE,
                           CURREXC, ACTID, RECEIPTTYPE, INSERTDATE, EDITDATE)
    SELECT G.COMPANYID, :CPI, G.BOXID, :DAY, :BASE + ROW_NUMBER() OVER (ORDER BY G.PAYERID, G.KIND, G.GROUPID),
           CASE WHEN G.KIND = 104 THEN 3518 ELSE 3519 END, :NO + ' Nolu Yazar Kasa Satış', 7040, :ROOTID,
           CAST(G.GROUPID AS NVARCHAR(20)), 0,
           CASE WHEN G.KIND = 104 THEN 0 ELSE G.AMOUNT END, CASE WHEN G.KIND = 104 THEN 0 ELSE G.AMOUNT END,
           CASE WHEN G.KIND = 104 THEN G.AMOUNT ELSE 0 END, CASE WHEN G.KIND = 104 THEN G.AMOUNT ELSE 0 END,
           'TL', :DAY, 1, G.PAYERID,
           CASE WHEN G.KIND = 104 THEN )" +
                          typeOf("403") + " ELSE " + typeOf("406") + R"( END, :DAY, :DAY
    FROM ()" + cashGroups +
                          ") G";

const QString cardAccounts = R"(
    INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT, ROOTID,
                          ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DEBIT, CURRDEBIT, CREDIT, CURRCREDIT, CURRCODE, CURRDATE,
                          CURREXC, BANKID, RECEIPTTYPE, INSERTDATE, EDITDATE)
    SELECT G.COMPANYID, :CPI, G.PAYERID, :DAY,
           :BASE + ROW_NUMBER() OVER (ORDER BY G.BANKID, G.PAYERID, G.TAKSITADET, G.KIND),
           CASE WHEN G.KIND = 606 THEN 3573 ELSE 3572 END, :NO + ' Nolu Yazar Kasa Satış', 7040, :ROOTID,
           CAST(:ROOTID AS NVARCHAR(20)), 0,
           CASE WHEN G.KIND = 606 THEN G.AMOUNT ELSE 0 END, CASE WHEN G.KIND = 606 THEN G.AMOUNT ELSE 0 END,
           CASE WHEN G.KIND = 606 THEN 0 ELSE G.AMOUNT END, CASE WHEN G.KIND = 606 THEN 0 ELSE G.AMOUNT END,
           'TL', :DAY, 1, 0,
           CASE WHEN G.KIND = 606 THEN )" +
                             typeOf("606") + " ELSE " + typeOf("605") + R"( END, :DAY, :DAY
    FROM ()" + cardGroups + ") G";

const QString cardBanks = R"(
    INSERT INTO BANKTRANS (COMPANYID, CPERIODID, BANKID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT, ROOTID,
                           ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DUEDATE, CUTTOTAL, DEBIT, CURRDEBIT, CREDIT, CURRCREDIT,
                           CURRCODE, CURRDATE, CURREXC, ACTID, RECEIPTTYPE, INSERTDATE, EDITDATE)
    SELECT G.COMPANYID, :CPI, G.BANKID, :DAY,
           :BASE + ROW_NUMBER() OVER (ORDER BY G.BANKID, G.PAYERID, G.TAKSITADET, G.KIND),
           CASE WHEN G.KIND = 606 THEN 3573 ELSE 3572 END, :NO + ' Nolu Yazar Kasa Satış', 7040, :ROOTID,
           CAST(:ROOTID AS NVARCHAR(20)), 0, DATEADD(DAY, G.PAYMENTDAY, :DAY), G.AMOUNT * G.RATE / 100,
           CASE WHEN G.KIND = 606 THEN 0 ELSE G.AMOUNT END, CASE WHEN G.KIND = 606 THEN 0 ELSE G.AMOUNT END,
           CASE WHEN G.KIND = 606 THEN G.AMOUNT ELSE 0 END, CASE WHEN G.KIND = 606 THEN G.AMOUNT ELSE 0 END,
           'TL', :DAY, 1, G.PAYERID,
           CASE WHEN G.KIND = 606 THEN )" +
                          typeOf("606") + " ELSE " + typeOf("605") + R"( END, :DAY, :DAY
    FROM ()" + cardGroups +
                          ") G";

/// Runs a statement with its parameters by name.
void runNamed(const QString& text, const std::map<QString, Value>& values) {
    Values parameters;
    for (const QString& name : sql::parameterNames(text))
        parameters.push_back(values.at(name.toUpper()));
    db().run(text, parameters);
}

/// The highest item number of the company's movements of that day in the table.
int highestItemOf(const QString& table, QDate day) {
    return db()
        .scalar("SELECT ISNULL(MAX(ITEMNO), 0) FROM " + table +
                    " WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSDATE = :DAY",
                session().CompanyId, session().CPeriodId, QDateTime(day, QTime(0, 0)))
        .toInt();
}

} // namespace

QString cashPaymentsQuery() {
    return R"(
        SELECT G.COMPANYID, CASE WHEN G.KIND = 104 THEN 403 ELSE 406 END AS ROOT, G.AMOUNT AS TOPLAM,
               G.PAYERID AS ACTID, A.ACTNO, A.ACTNAME, G.BOXID AS CASHID, C.CASHNO, C.CASHNAME
        FROM ()" +
           cashGroups + R"() G
        LEFT JOIN ACT A ON A.COMPANYID = G.COMPANYID AND A.ACTID = G.PAYERID
        LEFT JOIN CASH C ON C.COMPANYID = G.COMPANYID AND C.CASHID = G.BOXID
        ORDER BY G.KIND, G.PAYERID, G.GROUPID)";
}

QString cardPaymentsQuery() {
    return R"(
        SELECT G.COMPANYID, G.KIND AS ROOT, G.BANKID, K.BANKNO, K.BANKNAME, G.PAYERID AS ACTID, A.ACTNO, A.ACTNAME,
               G.TAKSITADET, G.AMOUNT AS TOPLAM
        FROM ()" +
           cardGroups +
           R"() G
        LEFT JOIN ACT A ON A.COMPANYID = G.COMPANYID AND A.ACTID = G.PAYERID
        LEFT JOIN BANK K ON K.COMPANYID = G.COMPANYID AND K.BANKID = G.BANKID
        ORDER BY G.KIND, G.BANKID, G.PAYERID)";
}

void writeDirectMovements(const RegisterDay& day) {
    std::map<QString, Value> values{{"CI", session().CompanyId}, {"CPI", session().CPeriodId},
                                    {"ROOTID", day.id},          {"SUBEID", day.branchId},
                                    {"NO", day.registerNo},      {"DAY", QDateTime(day.day, QTime(0, 0))}};
    const auto run = [&](const QString& table, const QString& text) {
        values["BASE"] = highestItemOf(table, day.day);
        runNamed(text, values);
    };
    // The anonymous receipts go to the branch's customer, the others to their own; both take the same base.
    const int accountBase = highestItemOf("ACTTRANS", day.day);
    values["BASE"] = accountBase;
    runNamed(retailAccounts.arg("MAX(B.ACTID)", "ISNULL(S.ACTID, 0) = 0", "S.COMPANYID"), values);
    runNamed(retailAccounts.arg("S.ACTID", "ISNULL(S.ACTID, 0) > 0", "S.COMPANYID, S.ACTID"), values);
    run("STOCKTRANS", retailStock);
    values["BASE"] = 0; // the account's cash rows number themselves
    runNamed(cashAccounts, values);
    run("CASHTRANS", cashBoxes);
    run("ACTTRANS", cardAccounts);
    run("BANKTRANS", cardBanks);
}

} // namespace kavrel::pos
