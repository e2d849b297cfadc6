#include "finance/books/book_statements.h"
#include "finance/books/financial_statements.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

namespace kavrel::bench {
namespace {

struct Firm : TradingTest {
    void TestBody() override {}
};

/// 1,000 accounts under ten main accounts of the balance sheet, and 100,000 vouchers of ten lines whose debits go to
/// the assets and whose credits go to the resources, so that the sheet has rows on both sides and balances. The
/// accounts' cards are not kept: the rows go before the firm's books are looked at.
void addVouchers(DirectStatement& server) {
    server.command(R"sql(
        SET session_replication_role = replica;
        INSERT INTO dbo."ACC" ("COMPANYID", "CPERIODID", "ACCID", "ACCNO", "ACCNAME")
        SELECT 11, 12, 100000 + n,
               (ARRAY['100', '102', '120', '153', '254', '320', '335', '340', '360', '500'])[n % 10 + 1] || '.9' || n,
               'Hesap ' || n
        FROM generate_series(1000, 1999) n;
        INSERT INTO dbo."ACCRECEIPT" ("COMPANYID", "CPERIODID", "RECEIPTID", "RECEIPTNO", "TRANSDATE", "TRANSTYPE", "STATUS", "DEBIT", "CREDIT")
        SELECT 11, 12, n, n, date_trunc('year', now()) + n % 360 * interval '1 day', 3, 2, 50, 50
        FROM generate_series(1, 100000) n;
        INSERT INTO dbo."ACCRECEIPTITEM" ("COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO", "ACCID", "DEBIT", "CREDIT", "QENTRY", "QEXIT")
        SELECT 11, 12, n, line, 101000 + k / 5 * 10 + k % 5 + (1 - line % 2) * 5, line % 2 * 10, 10 - line % 2 * 10, 0, 0
        FROM generate_series(1, 100000) n, generate_series(0, 9) line, LATERAL (SELECT (n * 5 + line / 2) % 500 AS k) a;
        ANALYZE dbo."ACC", dbo."ACCRECEIPT", dbo."ACCRECEIPTITEM")sql");
}

const Benchmark books{"books", [] {
                          Firm firm;
                          DirectStatement direct(db().address(), R"sql(
        SELECT i."ACCID", sum(i."DEBIT"), sum(i."CREDIT"), sum(i."QENTRY"), sum(i."QEXIT")
        FROM dbo."ACCRECEIPT" h JOIN dbo."ACCRECEIPTITEM" i USING ("COMPANYID", "CPERIODID", "RECEIPTID")
        WHERE h."COMPANYID" = 11 AND h."CPERIODID" = $1 AND h."STATUS" = 2 AND h."TRANSDATE" >= date_trunc('year', localtimestamp)
        GROUP BY i."ACCID")sql");
                          addVouchers(direct);
                          const BookRange period{session().glbPeriodStart.date(), session().glbPeriodFinish.date()};
                          TupQuery accounts;
                          const double layered = medianMilliseconds(7, [&] { trialBalance(period).openIn(accounts); });
                          const double bare = medianMilliseconds(7, [&] { direct.run(12); });
                          report("books.trial_balance", layered, "ms");
                          report("books.trial_balance.accounts", accounts.rowCount(), "rows");
                          report("books.trial_balance.libpq", bare, "ms");
                          report("books.trial_balance.ratio", layered / bare, "x");
                          TupQuery sheet;
                          const double balanceSheetTime = medianMilliseconds(
                              7, [&] { balanceSheet(session().glbPeriodFinish.date()).openIn(sheet); });
                          report("books.balance_sheet", balanceSheetTime, "ms");
                          report("books.balance_sheet.rows", sheet.rowCount(), "rows");
                          direct.command(R"sql(TRUNCATE dbo."ACCRECEIPT", dbo."ACCRECEIPTITEM")sql");
                      }};

} // namespace
} // namespace kavrel::bench
