#include "schema/upgrade/upgrade.h"
#include "tests/support/schema/installed_database.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

double secondsToUpgrade(const sql::Address& address) {
    return millisecondsOf([&] {
               sql::Connection db(address);
               if (const auto outcome = schema::upgradeDatabase(db); !outcome.succeeded())
                   throw Error(outcome.errors.join('\n'));
           }) /
           1000;
}

const Benchmark installation{"schema.install", [] {
                                 const TestDatabase database;
                                 report("schema.install.fresh", secondsToUpgrade(database.address()), "s");
                                 report("schema.install.without_change", secondsToUpgrade(database.address()), "s");
                             }};

/// 2,000 stock cards, 2,000 ledger accounts in three levels, and a numbered row for each of 100,000 movements.
constexpr auto cards = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT 1 + A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N AS N INTO #NUMBERS FROM D A, D B, D C, D E, D F
    INSERT INTO STOCK (COMPANYID, STOCKID, DEPOTID) SELECT 1, N, 1 FROM #NUMBERS WHERE N <= 2000
    INSERT INTO ACT (COMPANYID, ACTID) SELECT 1, N FROM #NUMBERS WHERE N <= 2000
    INSERT INTO ACC (COMPANYID, CPERIODID, ACCID, ACCNO)
    SELECT 1, 2, N, CASE WHEN N <= 2000 THEN CONCAT('120.', 10 + N % 10, '.', 1000 + N)
                         WHEN N <= 2010 THEN CONCAT('120.', 10 + N % 10) ELSE '120' END
    FROM #NUMBERS WHERE N <= 2011)";

constexpr auto history = R"(
    INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID) SELECT 1, 2, 1000 + N FROM #NUMBERS
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, ROOT, DEPOTID, QENTRY)
    SELECT 1, 2, 1 + N % 2000, '20260101', N, 201, 1, 1 FROM #NUMBERS
    INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, DEBIT) SELECT 1, 2, 1 + N % 2000, '20260101', N / 2000, 1 FROM #NUMBERS
    INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, TRANSTYPE, STATUS, TRANSDATE) SELECT 1, 2, 1000 + N, 4203, 2, '20260101' FROM #NUMBERS
    INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, DEBIT) SELECT 1, 2, 1000 + N, 1, 1 + N % 2000, 1 FROM #NUMBERS)";

/// What the key counter and the balance triggers cost a statement.
void reportPosting(sql::Connection& db, const QString& books) {
    const std::pair<const char*, const char*> statements[] = {
        {"key", "DECLARE @ID INT = :N EXEC GETTABLEMAXVALUE 'INVOICE', 'RECEIPTID', @ID OUTPUT"},
        {"account_movement", R"(INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, DEBIT)
                                VALUES (1, 2, 7, '20260202', :N, 1))"},
        {"stock_movement",
         R"(INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, ROOT, DEPOTID, QEXIT)
                              VALUES (1, 2, 7, '20260202', :N, 101, 1, 1))"},
        {"voucher", R"(INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, TRANSTYPE, STATUS, TRANSDATE)
                       VALUES (1, 2, :N, 4203, 2, '20260202')
                       INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, DEBIT, CREDIT)
                       VALUES (1, 2, :N, 1, 7, 1, 0), (1, 2, :N, 2, 8, 0, 1))"},
    };
    static int number = 0;
    for (const auto& [name, text] : statements) {
        const QString statement = text;
        report("schema.posting." + books + '.' + name, medianMilliseconds(41, [&] { db.execute(statement, ++number); }),
               "ms");
    }
}

const Benchmark posting{"schema.posting", [] {
                            InstalledDatabase database;
                            sql::Connection& db = database.connection();
                            db.setCommandTimeout(60);
                            db.execute(cards);
                            reportPosting(db, "new_books");
                            db.execute(history);
                            reportPosting(db, "after_100000");
                            report("schema.posting.chart_recomputed",
                                   millisecondsOf([&] { db.execute("EXEC SP_UPDATEACCPERIOD 1, 2"); }), "ms");
                            report("schema.posting.account_recomputed",
                                   millisecondsOf([&] { db.execute("EXEC SP_UPDATEACCALL 1, 2, 7"); }), "ms");
                        }};

} // namespace
} // namespace kavrel::bench
