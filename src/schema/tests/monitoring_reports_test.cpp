#include "schema/tests/schema_test.h"

#include "platform/sql/server/link.h"
#include "schema/upgrade/upgrade.h"

namespace kavrel::schema {
namespace {

using MonitoringReports = SchemaTest;

TEST_F(MonitoringReports, SmallFunctionsGiveTheExpectedAnswers) {
    db.execute(R"(
        INSERT INTO ORDERSITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, DELIVERYDATE) VALUES (1, 2, 8, 3, '20260420')
        INSERT INTO PORDERS (COMPANYID, CPERIODID, PORDERSID, ORDERSID, ORDERSITEMNO) VALUES (1, 2, 30, 8, 3)
        INSERT INTO PJOBORDERPROT (COMPANYID, CPERIODID, RECEIPTID, PORDERSID) VALUES (1, 2, 40, 30), (1, 2, 41, 30)
        INSERT INTO PMRPPLANMRP (COMPANYID, PMRPPLANID, ITEMNO, MRPITEMNO, PJOBORDERID, DELIVERYDATE)
        VALUES (1, 1, 1, 1, 41, '20260405'))");
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT dbo.GET_NUMERIC('Kalınlık 12.5mm'), dbo.GET_NUMERIC('AB-7 x 3'), dbo.GET_NUMERIC('yok')", "12.5|7|0"},
        {"SELECT dbo.GET_NUMERIC('1.2.3x'), dbo.GET_NUMERIC(NULL), dbo.GET_NUMERIC('42')", "0|0|42"},
        {"SELECT CONVERT(NVARCHAR(10), dbo.GETDELIVERYDATEFORPJOBORDERID(1, 2, 40), 104),"
         " CONVERT(NVARCHAR(10), dbo.GETDELIVERYDATEFORPJOBORDERID(1, 2, 41), 104), dbo.GETDELIVERYDATEFORPJOBORDERID(1, 2, 9)",
         "20.04.2026|05.04.2026|NULL"},
        // 28800 s of work, 1800 planned and 2700 unplanned stops, 21600 s of planned work for what was made, 600 made,
        // 30 lost.
        {"SELECT dbo.CALC_A(28800, 1800, 2700), ROUND(dbo.CALC_P(21600, 28800, 1800, 2700), 2), dbo.CALC_Q(600, 30)",
         "90|88.89|95"},
        {"SELECT dbo.CALC_A(1800, 1800, 0), dbo.CALC_P(100, 1800, 1800, 0), dbo.CALC_Q(0, 0)", "0|0|0"},
    };
    for (const auto& [statement, expected] : cases)
        EXPECT_NO_THROW(EXPECT_EQ(rows(statement).join(' '), expected) << statement) << statement;
}

TEST_F(MonitoringReports, CaptionsAreWrittenOnceAndAnUnknownLanguageIsAnsweredInEnglish) {
    EXPECT_THAT(rows("EXEC PROC_ANL_REPORT_LANG_CONTROL 1, 3"), ElementsAre("3"));
    EXPECT_THAT(rows("SELECT CODE, COUNT(*) FROM GLBLANGDEF WHERE ROOT = '8564' GROUP BY CODE ORDER BY CODE"),
                ElementsAre("0|2", "1|158", "2|158", "3|158"));
    db.execute("UPDATE GLBLANGDEF SET DESCRIPTION = '70' WHERE ROOTFIELD = 'TARGETOEEMIN'");
    EXPECT_THAT(rows("EXEC PROC_ANL_REPORT_LANG_CONTROL 1, 10"), ElementsAre("2"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM GLBLANGDEF WHERE ROOT = '8564'"), ElementsAre("476"));
    EXPECT_THAT(rows("SELECT dbo.GETGLBLANGDEFBYID(1, 8564, 42, 2), dbo.GETGLBLANGDEFBYID(1, 8564, 1, 0)"),
                ElementsAre("Greater than<val>|70"))
        << "the company's own target stays";
}

/// Two stations: P 1 with a terminal made its last pieces the day before, P2 on the day itself. Worked by hand for
/// both days: A = (43200 - 1800 - 4140) / 41400 = 90 %, P = 31968 / 37260 = 85,80 %, Q = 970 / 1000 = 97 %,
/// OEE = 74,90 %.
TEST_F(MonitoringReports, TheDashboardShowsTheYearsFiguresAndWhatNeedsAttention) {
    const QString columns = "SELECT ANL, ADETDURUM, KGDURUM, MSLASTDATE, BGA, BGP, BGQ, BGOEE, AA, AP, AQ, AOEE,"
                            " PWSQTYAL, SHIFTNTYPE, OEETEEPDATA FROM #R";
    db.execute("CREATE TABLE #R (COMPANYID INT, ANL INT, ADETDURUM INT, METREDURUM INT, TABAKADURUM INT,"
               " KGDURUM INT, PKG FLOAT, PMT FLOAT, MEMPDURUM INT, PERRORDURUM INT, MSLASTDATE NVARCHAR(250),"
               " MEMPSTAT NVARCHAR(250), BGA FLOAT, BGP FLOAT, BGQ FLOAT, BGOEE FLOAT, AA FLOAT, AP FLOAT,"
               " AQ FLOAT, AOEE FLOAT, KGUNIT INT, PWSQTYAL NVARCHAR(1000), SHIFTNTYPE NVARCHAR(10),"
               " OEETEEPDATA INT)");
    const QString dashboard =
        "DELETE FROM #R INSERT INTO #R EXEC PROC_ANL_REPORTCONTROL_ML 1, '20260310', '20260310', 0, 2 ";
    db.execute(R"(INSERT INTO KVAMANLCONTROL (COMPANYID, TRANSDATE, ANLID, DAYISCOMPLETED, INSERTDATE)
                  SELECT 1, '20260310', N, 1, GETDATE() FROM (VALUES (1), (2), (3), (4), (5)) A (N))");
    EXPECT_THAT(rows(dashboard + columns), ElementsAre("0|0|0||0|0|0|0|0|0|0|0|||0")) << "no shift totals yet";

    db.execute(R"(
        INSERT INTO PWORKSTATION (COMPANYID, PWORKSTATIONID, PWORKSTATIONNO, STATUS) VALUES (1, 5, 'P 1', 2), (1, 6, 'P2', 2)
        INSERT INTO KVAMCEWS (COMPANYID, DEVICEID, PWORKSTATIONID) VALUES (1, 1, 5)
        INSERT INTO KVAMSHIFTTOTALS (COMPANYID, PWORKCENTERID, PWORKSTATIONID, TRANSDATE, SHIFT, WORKTOTAL, STOPSPLANNEDTIME,
                                     NONSTOPSPLANNEDTIME, PLANWORKTOTAL, PQUANTITY, LOSSQUANTITY, ADET)
        VALUES (1, 2, 5, '20260309', 1, 28800, 1800, 2700, 21600, 600, 30, 600),
               (1, 2, 6, '20260310', 1, 14400, 0, 1440, 10368, 400, 0, 400)
        INSERT INTO MSERVICE (COMPANYID, MSERVICEID, FINISHDATE) VALUES (1, 1, '20260301 16:00'))");
    EXPECT_THAT(
        rows(dashboard + columns),
        ElementsAre("1|1|0|Your last maintenance service was completed on 01.03.2026. Therefore, no data for today "
                    "were found.|90|85.8|97|74.9|90|85.8|97|74.9|* P1 stations have not received production data "
                    "for at least 1 day.|NUMERIC|1"));
}

TEST_F(MonitoringReports, NotWorkingTimeComesFromShiftsThenStationPatternsThenWorkCentrePatterns) {
    db.execute(R"(
        INSERT INTO PWORKSTATION (COMPANYID, PWORKSTATIONID, PWORKCENTERID) VALUES (1, 5, 2)
        INSERT INTO PSHIFTTIME (COMPANYID, PSHIFTTIMEID, SHIFT, STARTTIME, FINISHTIME, EATBREAKS, EATBREAKF)
        VALUES (1, 1, 1, '19000101 06:00', '19000101 14:00', '19000101 12:00', '19000101 12:30')
        INSERT INTO PSHIFTSCHEDULER (COMPANYID, PWORKSTATIONID, SHIFT, PSHIFTTIMEID, TRANSDATE, STARTTIME, FINISHTIME, NOTWORKING)
        VALUES (1, 5, 1, 1, '20260316', '20260316 06:00', '20260316 14:00', 0),
               (1, 5, 2, 1, '20260316', '20260316 14:00', '20260316 22:00', 1)
        INSERT INTO PSHIFTSCHEDULERORDERITEM (COMPANYID, PSHIFTSCHEDULERORDERID, PSHIFTTIMEID, SELECTED)
        VALUES (1, 1, 1, 2), (1, 2, 1, 1)
        INSERT INTO PSHIFTSCHEDULERORDERDAY (COMPANYID, TRANSDATE, PSHIFTSCHEDULERORDERID, PSHIFTTIMEID, PWORKCENTERID, PWORKSTATIONID)
        VALUES (1, '20260317', 1, 1, 2, 5), (1, '20260318', 2, 1, 2, 0))");
    const std::pair<const char*, const char*> cases[] = {
        {"'20260316 10:00', '20260316 16:00'", "9000"},  // the meal break, and two hours of a shift off
        {"'20260317 00:00', '20260317 23:00'", "28800"}, // the station's pattern leaves the whole shift off
        {"'20260318 00:00', '20260318 23:00'", "1800"},  // the work centre's pattern has the meal break
        {"'20260401 00:00', '20260402 00:00'", "0"},
    };
    for (const auto& [period, seconds] : cases)
        EXPECT_THAT(rows(QString("SELECT dbo.GETNOTWORKTIME(1, 5, %1)").arg(period)), ElementsAre(seconds)) << period;
}

/// A press in the shift from 06:00 ran an hour and made 10, stopped at 07:20 for ten minutes (cause 3) after
/// running twenty, and ran another hour for 12 more, on a job planned at 60 an hour, 2 pieces a pair.
class CycleViews : public SchemaTest {
protected:
    CycleViews() {
        db.execute(R"(
            INSERT INTO PWORKSTATION (COMPANYID, PWORKSTATIONID, PWORKSTATIONNO, PWORKCENTERID) VALUES (1, 5, 'P1', 2)
            INSERT INTO PSTOPCAUSE (COMPANYID, PSTOPCAUSEID, PSTOPCAUSENO, PSTOPCAUSENAME) VALUES (1, 3, 'ARZ', N'Arıza')
            INSERT INTO PSHIFTSCHEDULER (COMPANYID, PWORKSTATIONID, SHIFT, TRANSDATE, STARTTIME, FINISHTIME, NOTWORKING)
            VALUES (1, 5, 1, '20260316', '20260316 06:00', '20260316 14:00', 0)
            INSERT INTO PPRODUCTPLANWS (COMPANYID, PID, PWORKSTATIONID, CAPACITY, QUANTITY, QUANTITY2)
            VALUES (1, 7, 5, 60, 100, 50)
            INSERT INTO PPROCYCLE (COMPANYID, PWORKSTATIONID, INSERTDATE, STOCKID, PID, PERIOD, QTY, STOPSTARTTIME,
                                   STOPDURATION, PSTOPCAUSEID)
            VALUES (1, 5, '20260316 07:00', 100, 7, 3600, 10, NULL, 0, NULL),
                   (1, 5, '20260316 07:30', 100, 7, 1800, 0, '20260316 07:20', 600, 3),
                   (1, 5, '20260316 08:30', 100, 7, 3600, 12, NULL, 0, NULL))");
    }
};

TEST_F(CycleViews, TheEventLineAlternatesRunsAndStops) {
    EXPECT_THAT(
        rows("SELECT EVENTNO, CONVERT(NVARCHAR(8), EVENTSTARTTIME, 108), CONVERT(NVARCHAR(8), EVENTENDTIME, 108),"
             " EVENTDURATION, PQUANTITY FROM VE_PPROCYCLE_EVENT_SECTION ORDER BY EVENTSTARTTIME, EVENTENDTIME"),
        ElementsAre("WORK|06:00:00|07:00:00|3600|10", "WORK|07:00:00|07:20:00|1200|0", "ARZ|07:20:00|07:30:00|600|0",
                    "WORK|07:30:00|08:30:00|3600|12"));
}

// Possible: (3600 + 1800 - 600 + 3600) / 3600 x 60 = 140 pieces, or 70 pairs.
TEST_F(CycleViews, TheDailyOeeInputsHoldWhatCouldHaveBeenMade) {
    EXPECT_THAT(
        rows("SELECT PWORKSTATIONID, SHIFT, WORKTOTAL, NONSTOPSPLANNEDTIME, PQUANTITY, PQ, PQ2 FROM VE_GUNLUKOEE"),
        ElementsAre("5|1|9000|600|22|140|70"));
}

TEST_F(CycleViews, SilentTerminalsAreListed) {
    db.execute(R"(
        INSERT INTO PWORKSTATION (COMPANYID, PWORKSTATIONID, PWORKSTATIONNO) VALUES (1, 6, 'P2')
        INSERT INTO KVAMCETOP (COMPANYID, DEVICEID, IPADRESS, STATUS) VALUES (1, 1, '10.0.0.5', 2), (1, 2, '10.0.0.6', 2)
        INSERT INTO KVAMCEWS (COMPANYID, DEVICEID, PWORKSTATIONID) VALUES (1, 1, 5), (1, 2, 6)
        INSERT INTO PWSSTATUS (COMPANYID, PWORKSTATIONID, INSERTDATE)
        VALUES (1, 5, DATEADD(MINUTE, -20, GETDATE())), (1, 6, DATEADD(MINUTE, -5, GETDATE())))");
    EXPECT_THAT(rows("SELECT PWORKSTATIONNO, LASTCONNECTIONPASSMINUTE, IPADRESS FROM VW_NGPCONNECTION"),
                ElementsAre("P1|20|10.0.0.5"));
    const sql::Result info = db.select("EXEC PROC_KVAMSYSTEM_INFO 1, '123456', 'Deneme'");
    ASSERT_EQ(info.rows.size(), 1u);
    QStringList figures;
    for (const char* column : {"LICNUMBER", "NGPQTY", "NGPACT", "NGPPWSQTY", "NGPPWSNOTACT24HOUR", "OEEANL"})
        figures << info.rows[0][info.indexOf(column)].toString();
    EXPECT_EQ(figures.join('|'), "123456|2|2|2|0|0");
    EXPECT_FALSE(info.rows[0][info.indexOf("SQLVER")].isNull());
}

// Keys written in descending order split the leftmost leaf again and again: each new page lies behind the one that
// follows it, as in an index that has grown without order.
TEST_F(MonitoringReports, TheDiagnosticRowNamesTheLargeTableWithTheMostFragmentedIndex) {
    const auto fill = [&](const QString& table, int rows) {
        db.execute("CREATE TABLE " + table + " (ID INT, CODE NVARCHAR(60)) CREATE INDEX IX_" + table + " ON " + table +
                   " (CODE)");
        db.execute(
            "DECLARE @I INT = :ROWS WHILE @I > 0 BEGIN INSERT INTO " + table +
                " VALUES (@I, REPLICATE('K', 40) + RIGHT('00000' + CONVERT(NVARCHAR(10), @I), 5)) SET @I = @I - 1 END",
            rows);
    };
    fill("SCATTERED", 3000);
    fill("FEWROWS", 900); // as fragmented, but too small to matter
    const auto diagnostic = [&] {
        const sql::Result info = db.select("EXEC PROC_KVAMSYSTEM_INFO 1, '', ''");
        const Values& row = info.rows.at(0);
        const Value percent = row[info.indexOf("FRAGMENTATIONINDEXPERCENT")];
        return std::pair(row[info.indexOf("FRAGMENTEDINDEXTABLE")].toString(), percent);
    };
    const auto [table, percent] = diagnostic();
    EXPECT_EQ(table, "SCATTERED");
    EXPECT_GT(percent.toDouble(), 60);
    EXPECT_LE(percent.toDouble(), 100);
    EXPECT_THAT(rows("SELECT index_name, row_count, CASE WHEN avg_fragmentation_in_percent > 60 THEN 1 END "
                     "FROM sys.index_fragmentation WHERE table_name = 'FEWROWS'"),
                ElementsAre("IX_FEWROWS|900|1"));

    // Rebuilt, the index is in order again.
    db.execute("ALTER INDEX IX_SCATTERED ON SCATTERED REBUILD");
    EXPECT_EQ(diagnostic().first, "");
}

// Only a superuser may create the extension; a database without it leaves the figure empty, and the upgrade says why.
TEST_F(MonitoringReports, WithoutTheExtensionTheFragmentationStaysEmptyAndTheUpgradeSaysWhy) {
    sql::Link server(db.address());
    server.script("DROP EXTENSION pgstattuple");
    const QString role = db.address().database + "_clerk";
    server.script("CREATE ROLE " + sql::quotedIdentifier(role) + " LOGIN; GRANT ALL ON SCHEMA dbo, kavrel TO " +
                  sql::quotedIdentifier(role));
    sql::Address asClerk = db.address();
    asClerk.user = role;
    {
        sql::Connection clerk(asClerk);
        UpgradeProgress unwatched;
        SchemaUpgrade upgrade(clerk, unwatched);
        upgrade.enableIndexStatistics();
        const QStringList notes = upgrade.report().notes;
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].startsWith("pgstattuple: ") && notes[0].contains("permission denied")) << notes[0];
        EXPECT_TRUE(upgrade.report().succeeded());
    }
    server.script("DROP OWNED BY " + sql::quotedIdentifier(role) + "; DROP ROLE " + sql::quotedIdentifier(role));
    const sql::Result info = db.select("EXEC PROC_KVAMSYSTEM_INFO 1, '', ''");
    EXPECT_TRUE(info.rows.at(0)[info.indexOf("FRAGMENTATIONINDEXPERCENT")].isNull());
    EXPECT_THAT(rows("SELECT COUNT(*) FROM sys.index_fragmentation"), ElementsAre("0"));

    UpgradeProgress unwatched;
    SchemaUpgrade upgrade(db, unwatched);
    upgrade.enableIndexStatistics();
    EXPECT_THAT(upgrade.report().notes, IsEmpty());
    EXPECT_THAT(
        rows("SELECT index_name FROM sys.index_fragmentation WHERE table_name = 'COMPANY' AND index_name LIKE 'PK%'"),
        ElementsAre("PK_COMPANY"));
}

} // namespace
} // namespace kavrel::schema
