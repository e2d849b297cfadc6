#include "finance/books/book_statements.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

namespace kavrel::bench {
namespace {

struct Firm : TradingTest {
    void TestBody() override {}
};

/// 1,000 accounts, and 100,000 vouchers of ten lines. They balance on each account, so its card stays right.
void addVouchers(DirectStatement& server) {
    server.command(R"(
        SET session_replication_role = replica;
        INSERT INTO acc (companyid, cperiodid, accid, accno, accname)
        SELECT 11, 12, 100000 + n, '120.9' || n, 'Müşteri' FROM generate_series(1000, 1999) n;
        INSERT INTO accreceipt (companyid, cperiodid, receiptid, receiptno, transdate, transtype, status, debit, credit)
        SELECT 11, 12, n, n, date_trunc('year', now()) + n % 360 * interval '1 day', 3, 2, 50, 50
        FROM generate_series(1, 100000) n;
        INSERT INTO accreceiptitem (companyid, cperiodid, receiptid, itemno, accid, debit, credit, qentry, qexit)
        SELECT 11, 12, n, line, 101000 + (n * 5 + line / 2) % 1000, line % 2 * 10, 10 - line % 2 * 10, 0, 0
        FROM generate_series(1, 100000) n, generate_series(0, 9) line;
        ANALYZE acc, accreceipt, accreceiptitem)");
}

const Benchmark books{"books", [] {
                          Firm firm;
                          DirectStatement direct(db().address(), R"(
        SELECT i.accid, sum(i.debit), sum(i.credit), sum(i.qentry), sum(i.qexit)
        FROM accreceipt h JOIN accreceiptitem i USING (companyid, cperiodid, receiptid)
        WHERE h.companyid = 11 AND h.cperiodid = $1 AND h.status = 2 AND h.transdate >= date_trunc('year', localtimestamp)
        GROUP BY i.accid)");
                          addVouchers(direct);
                          const BookRange period{session().glbPeriodStart.date(), session().glbPeriodFinish.date()};
                          TupQuery accounts;
                          const double layered = medianMilliseconds(7, [&] { trialBalance(period).openIn(accounts); });
                          const double bare = medianMilliseconds(7, [&] { direct.run(12); });
                          report("books.trial_balance", layered, "ms");
                          report("books.trial_balance.accounts", accounts.rowCount(), "rows");
                          report("books.trial_balance.libpq", bare, "ms");
                          report("books.trial_balance.ratio", layered / bare, "x");
                          direct.command("TRUNCATE accreceipt, accreceiptitem");
                      }};

} // namespace
} // namespace kavrel::bench
