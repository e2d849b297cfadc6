#include "core/session/session.h"
#include "platform/data/database.h"
#include "stock/costing/fifo_costing.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

struct Company : CompanyTest {
    void TestBody() override {}
};

/// 1,000 stocks with 1,000 movements each over a year: a purchase at a rising price every third day, and between them
/// sales, consumptions and transfers.
constexpr auto movements = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT A.N + 10 * B.N + 100 * C.N AS N INTO #THOUSAND FROM D A, D B, D C
    INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE, UNITID, STATUS)
    SELECT 11, 1000 + N, CONCAT('F', N), CONCAT(N'Ürün ', N), 900, 1, 2 FROM #THOUSAND
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, ROOT, ROOTID, ROOTRECEIPTITEMNO,
                            DEPOTID, GRADEID, STOCKLOTSID, QENTRY, QEXIT, PRICE)
    SELECT 11, :PERIOD, 1000 + S.N, DATEADD(DAY, M.N / 3, :START), M.N % 3 + 1,
           CASE M.N % 3 WHEN 0 THEN 3500 WHEN 1 THEN 3521 ELSE CASE WHEN M.N % 2 = 0 THEN 3540 ELSE 3539 END END,
           CASE M.N % 3 WHEN 0 THEN 202 WHEN 1 THEN 102 ELSE 304 END, S.N * 1000 + M.N, 1,
           1, 0, 0,
           CASE WHEN M.N % 3 = 0 THEN 10 ELSE 0 END, CASE WHEN M.N % 3 = 0 THEN 0 ELSE 4 END,
           CASE WHEN M.N % 3 = 0 THEN 5 + M.N / 100.0 ELSE 20 END
    FROM #THOUSAND S CROSS JOIN #THOUSAND M
    UPDATE STATISTICS STOCK
    UPDATE STATISTICS STOCKTRANS)";

const Benchmark fifoRun{"stock.fifo", [] {
                            Company company;
                            db().execute(movements, session().CPeriodId, session().glbPeriodStart);
                            const QDate start = session().glbPeriodStart.date();
                            int costed = 0;
                            report("stock.fifo.million_movements",
                                   millisecondsOf([&] {
                                       costed = costing::runFifoCosting(session().CompanyId, start,
                                                                        start.addYears(1).addDays(-1));
                                   }) / 1000,
                                   "s");
                            if (costed < 600000)
                                throw Error("The run costed too few movements.");
                        }};

} // namespace
} // namespace kavrel::bench
