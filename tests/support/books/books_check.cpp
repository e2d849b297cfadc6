#include "tests/support/books/books_check.h"

#include "core/data/queries.h"

namespace kavrel {
namespace {

const QStringList moneyCards{"ACT", "CASH", "BANK", "EXPREV", "WORKER"};

class BooksCheck {
public:
    QStringList findings;

    void balances() {
        for (const QString& card : moneyCards)
            report(card + " balance differs from its movements (card, debit, credit, their sums)", QString(R"(
                SELECT C.%1NO, C.DEBIT, C.CREDIT, M.DEBIT, M.CREDIT
                FROM %1 C LEFT JOIN (SELECT COMPANYID, %1ID, SUM(DEBIT) DEBIT, SUM(CREDIT) CREDIT FROM %1TRANS
                                     GROUP BY COMPANYID, %1ID) M ON M.COMPANYID = C.COMPANYID AND M.%1ID = C.%1ID
                WHERE ISNULL(C.DEBIT, 0) <> ISNULL(M.DEBIT, 0) OR ISNULL(C.CREDIT, 0) <> ISNULL(M.CREDIT, 0))")
                                                                                                       .arg(card));
        // Transfers between warehouses do not count, and a matrix card sums its variants.
        report("Stock balance differs from its movements (card, balance, sum)", R"(
            SELECT C.STOCKNO, C.QREM, M.QREM
            FROM STOCK C LEFT JOIN (SELECT COMPANYID, STOCKID, SUM(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) QREM
                                    FROM STOCKTRANS WHERE ISNULL(ROOT, 0) <> 304 GROUP BY COMPANYID, STOCKID) M
                ON M.COMPANYID = C.COMPANYID AND M.STOCKID = C.STOCKID
            WHERE ISNULL(C.MATRIX, 0) = 0 AND ABS(ISNULL(C.QREM, 0) - ISNULL(M.QREM, 0)) > 0.00001)");
        report("Ledger account differs from its voucher rows (account, debit, credit, their sums)", R"(
            SELECT A.ACCNO, A.DEBIT, A.CREDIT, M.DEBIT, M.CREDIT
            FROM ACC A LEFT JOIN (
                SELECT I.COMPANYID, I.CPERIODID, I.ACCID, SUM(I.DEBIT) DEBIT, SUM(I.CREDIT) CREDIT
                FROM ACCRECEIPTITEM I JOIN ACCRECEIPT R
                    ON R.COMPANYID = I.COMPANYID AND R.CPERIODID = I.CPERIODID AND R.RECEIPTID = I.RECEIPTID
                WHERE R.STATUS = 2 GROUP BY I.COMPANYID, I.CPERIODID, I.ACCID) M
                ON M.COMPANYID = A.COMPANYID AND M.CPERIODID = A.CPERIODID AND M.ACCID = A.ACCID
            WHERE (ISNULL(A.DEBIT, 0) <> ISNULL(M.DEBIT, 0) OR ISNULL(A.CREDIT, 0) <> ISNULL(M.CREDIT, 0))
              AND NOT EXISTS (SELECT 1 FROM ACC S WHERE S.COMPANYID = A.COMPANYID AND S.CPERIODID = A.CPERIODID
                              AND S.ACCID <> A.ACCID AND LEFT(S.ACCNO, LEN(A.ACCNO)) = A.ACCNO))");
    }

    void vouchers() {
        report("Voucher does not balance (id, debit, credit, sums of its rows)", R"(
            SELECT ISNULL(R.RECEIPTID, M.RECEIPTID), R.DEBIT, R.CREDIT, M.DEBIT, M.CREDIT
            FROM ACCRECEIPT R FULL JOIN (
                SELECT COMPANYID, CPERIODID, RECEIPTID, SUM(ISNULL(DEBIT, 0)) DEBIT, SUM(ISNULL(CREDIT, 0)) CREDIT
                FROM ACCRECEIPTITEM GROUP BY COMPANYID, CPERIODID, RECEIPTID) M
                ON M.COMPANYID = R.COMPANYID AND M.CPERIODID = R.CPERIODID AND M.RECEIPTID = R.RECEIPTID
            WHERE M.DEBIT <> M.CREDIT OR ISNULL(R.DEBIT, 0) <> ISNULL(M.DEBIT, 0)
               OR ISNULL(R.CREDIT, 0) <> ISNULL(M.CREDIT, 0))");
    }

    void sources() {
        for (const QString& card : moneyCards + QStringList{"STOCK"}) {
            report(card + "TRANS names a card that does not exist (card, kind, document)", QString(R"(
                SELECT M.%1ID, M.ROOT, M.ROOTID FROM %1TRANS M
                WHERE NOT EXISTS (SELECT 1 FROM %1 C WHERE C.COMPANYID = M.COMPANYID AND C.%1ID = M.%1ID))")
                                                                                               .arg(card));
            documentsOf(card + "TRANS");
        }
        documentsOf("ACCRECEIPTITEM");
    }

    void numbers() {
        report("Voucher number is used twice on a day (number, date, type)", R"(
            SELECT RECEIPTNO, TRANSDATE, TRANSTYPE FROM ACCRECEIPT WHERE RECEIPTNO <> ''
            GROUP BY COMPANYID, CPERIODID, TRANSDATE, TRANSTYPE, RECEIPTNO HAVING COUNT(*) > 1)");
        for (DataSet& row : TupQuery(R"(SELECT DISTINCT MASTERTABLE FROM TRANSROOT
                                        WHERE MASTERIDFIELD = 'RECEIPTID' AND ROOT < 900)")) {
            const QString table = row["MASTERTABLE"].AsString();
            if (tableHasColumn(table, "RECEIPTNO") && tableHasColumn(table, "TRANSTYPE"))
                report(table + " number is used twice (kind, number)", QString(R"(
                    SELECT TRANSTYPE, RECEIPTNO FROM %1 WHERE RECEIPTNO <> ''
                    GROUP BY COMPANYID, TRANSTYPE, RECEIPTNO HAVING COUNT(*) > 1)")
                                                                           .arg(table));
        }
    }

private:
    void documentsOf(const QString& movements) {
        for (DataSet& kind : TupQuery("SELECT ROOT, MASTERTABLE, MASTERIDFIELD FROM TRANSROOT "
                                      "WHERE MASTERTABLE <> '' AND ROOT IN (SELECT ROOT FROM " +
                                      movements + ")"))
            report(movements + " row lacks its document (kind, id)",
                   QString(R"(
                SELECT DISTINCT M.ROOT, M.ROOTID FROM %1 M WHERE M.ROOT = %2
                AND NOT EXISTS (SELECT 1 FROM %3 D WHERE D.COMPANYID = M.COMPANYID AND D.%4 = M.ROOTID))")
                       .arg(movements, kind["ROOT"].AsString(), kind["MASTERTABLE"].AsString(),
                            kind["MASTERIDFIELD"].AsString()));
    }

    void report(const QString& fault, const QString& select) {
        const sql::Result found = db().select(select);
        for (const Values& row : found.rows) {
            QStringList cells;
            for (const Value& value : row)
                cells += value.toString();
            findings += fault + ": " + cells.join(", ");
        }
    }
};

} // namespace

QStringList disagreementsInBooks() {
    BooksCheck check;
    check.balances();
    check.vouchers();
    check.sources();
    check.numbers();
    return check.findings;
}

} // namespace kavrel
