#include "core/session/session.h"
#include "platform/data/database.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

struct Company : CompanyTest {
    void TestBody() override {}
};

/// 20 machines, each with three shifts of 8 hours a day and one cycle record a minute for 30 days: 864,000 records.
/// Every 20th minute is a stop, every 50th piece is scrap.
constexpr auto monthOfMachineData = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N AS N INTO #MINUTES
    FROM D A, D B, D C, D E, (SELECT N FROM D WHERE N < 5) F
    DELETE FROM #MINUTES WHERE N >= 43200
    SELECT N AS STATION INTO #STATIONS FROM #MINUTES WHERE N BETWEEN 1 AND 20
    INSERT INTO PWORKCENTER (COMPANYID, PWORKCENTERID, PWORKCENTERNO, PWORKCENTERNAME) VALUES (11, 1, 'PR', N'Presler')
    INSERT INTO PWORKSTATION (COMPANYID, PWORKSTATIONID, PWORKSTATIONNO, PWORKSTATIONNAME, PWORKCENTERID)
    SELECT 11, STATION, CONCAT('M', STATION), CONCAT(N'Makine ', STATION), 1 FROM #STATIONS
    INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE, UNITID, STATUS)
    VALUES (11, 8, 'S8', N'Kapak', 900, 1, 2)
    INSERT INTO PPRODUCTPLANITEM (COMPANYID, PID, STOCKID, ITEMNO, CYCLEPERIOD, CYCLEOFCOE) VALUES (11, 1, 8, 1, 50, 1)
    INSERT INTO PSHIFTSCHEDULER (COMPANYID, PWORKSTATIONID, SHIFT, TRANSDATE, STARTTIME, FINISHTIME, NOTWORKING)
    SELECT 11, S.STATION, H.N + 1, DATEADD(DAY, M.N, :START), DATEADD(HOUR, 24 * M.N + 8 * H.N, :START),
           DATEADD(HOUR, 24 * M.N + 8 * H.N + 8, :START), 0
    FROM #STATIONS S, (SELECT N FROM #MINUTES WHERE N < 30) M, (SELECT N FROM #MINUTES WHERE N < 3) H
    INSERT INTO PPROCYCLE (COMPANYID, PWORKSTATIONID, INSERTDATE, STOCKID, PERIOD, PID, QTY, PERRORSID, PSTOPCAUSEID,
                           STOPSTARTTIME, STOPDURATION, PLANNEDSTOP)
    SELECT 11, S.STATION, DATEADD(MINUTE, M.N + 1, :START), 8, 60, 1,
           CASE WHEN M.N % 20 = 0 THEN 0 ELSE 1 END, CASE WHEN M.N % 50 = 1 THEN 1 ELSE 0 END,
           CASE WHEN M.N % 20 = 0 THEN 3 ELSE 0 END,
           CASE WHEN M.N % 20 = 0 THEN DATEADD(MINUTE, M.N, :START) END, CASE WHEN M.N % 20 = 0 THEN 60 ELSE 0 END,
           CASE WHEN M.N % 40 = 0 THEN 1 ELSE 0 END
    FROM #STATIONS S, #MINUTES M
    UPDATE STATISTICS PPROCYCLE
    UPDATE STATISTICS PSHIFTSCHEDULER)";

const Benchmark oeePreparation{
    "production.oee", [] {
        Company company;
        const QDate start = QDate::currentDate().addDays(-32);
        db().execute(monthOfMachineData, QDateTime(start, QTime(0, 0)));
        const int records = db().scalar("SELECT COUNT(*) FROM PPROCYCLE").toInt();
        if (records != 864000)
            throw Error(QString("%1 cycle records were written, not 864,000.").arg(records));
        report("production.oee.prepare_month_of_20_machines",
               millisecondsOf([&] {
                   db().execute("EXEC PROC_ANL_ANLCONTROL 11, :S, :E, 0", start, start.addDays(29));
               }) / 1000,
               "s");
        const double work = db().scalar("SELECT SUM(WORKTOTAL) FROM KVAMOEETEEP").toDouble();
        if (work != 864000.0 * 60)
            throw Error(QString("The OEE rows hold %1 s of work, not 51,840,000.").arg(work));
    }};

} // namespace
} // namespace kavrel::bench
