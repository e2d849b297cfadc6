#include "core/session/session.h"
#include "documents/counts/count_evaluation.h"
#include "platform/data/database.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

struct Company : CompanyTest {
    void TestBody() override {}
};

/// 50,000 stocks with 10 on the books each, and a count of all of them: a third counted one more, a third one less.
constexpr auto countOfFiftyThousand = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N AS N INTO #STOCKS
    FROM D A, D B, D C, D E, (SELECT N FROM D WHERE N < 5) F
    INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE, UNITID, STATUS)
    SELECT 11, 1000 + N, CONCAT('C', N), CONCAT(N'Sayılan ', N), 900, 1, 2 FROM #STOCKS
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, ROOT, ROOTID, ROOTRECEIPTITEMNO,
                            DEPOTID, GRADEID, STOCKLOTSID, QENTRY, QEXIT, PRICE)
    SELECT 11, :PERIOD, 1000 + N, :START, 1, 3544, 301, 1000 + N, 1, 1, 0, 0, 10, 0, 5 FROM #STOCKS
    INSERT INTO STOCKCOUNT (COMPANYID, STOCKCOUNTID, TRANSDATE, DESCRIPTION, DEPOTID, GC)
    VALUES (11, 1, :COUNTDATE, N'Yıl sonu', 1, 0)
    INSERT INTO STOCKCOUNTITEM (COMPANYID, STOCKCOUNTID, ITEMNO, STOCKID, GRADEID, DEPOTID, STOCKLOTSID,
                                QUANTITYCOUNT, QUANTITYCOUNT2, QUANTITYCOUNT3, QREM, QREM2, QREM3, PRICE, TOTAL)
    SELECT 11, 1, N + 1, 1000 + N, 0, 1, 0, 10 + N % 3 - 1, 0, 0, 10, 0, 0, 5, 5 * (10 + N % 3 - 1) FROM #STOCKS
    UPDATE STATISTICS STOCKTRANS)";

const Benchmark countEvaluation{
    "stock.count", [] {
        Company company;
        const QDateTime start = session().glbPeriodStart;
        db().execute(countOfFiftyThousand, session().CPeriodId, start, start.addDays(30));
        report("stock.count.evaluate_50000_lines", millisecondsOf([] { evaluateCount(1); }) / 1000, "s");
        const int moved = db().scalar("SELECT COUNT(*) FROM STOCKTRANS WHERE ROOT = 325").toInt();
        if (moved != 33333)
            throw Error(QString("The count moved %1 stocks, not 33,333.").arg(moved));
    }};

} // namespace
} // namespace kavrel::bench
