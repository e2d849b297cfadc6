#include "service/tests/worker_fixture.h"
#include "service/worker/oee_analysis.h"
#include "service/worker/report_alerts.h"

#include <zip.h>

namespace kavrel::service {
namespace {

/// Two presses on one day. Worked by hand, per station and for both:
///   P1: W 28800, planned 1800, unplanned 2700, planned work 21600, 600 made, 30 scrap.
///       A = (28800 - 4500) / 27000 = 90 %, P = 21600 / 24300 = 88,89 %, Q = 570 / 600 = 95 %, OEE = 76,00 %.
///   P2: W 14400, planned 0, unplanned 1440, planned work 10368, 400 made, 0 scrap.
///       A = 12960 / 14400 = 90 %, P = 10368 / 12960 = 80 %, Q = 100 %, OEE = 72,00 %.
///   Both: A = 37260 / 41400 = 90 %, P = 31968 / 37260 = 85,80 %, Q = 970 / 1000 = 97 %, OEE = 74,90 %.
class OeeAnalyses : public WorkerTest {
protected:
    OeeAnalyses() {
        insert("PWORKCENTER", {{"PWORKCENTERID", 2}, {"PWORKCENTERNO", "PR"}, {"PWORKCENTERNAME", "Presler"}});
        for (const auto& [id, number] : {std::pair{5, "P1"}, {6, "P2"}})
            insert("PWORKSTATION", {{"PWORKSTATIONID", id}, {"PWORKSTATIONNO", number}, {"PWORKCENTERID", 2}});
        insert("PSTOPCAUSE", {{"PSTOPCAUSEID", 3}, {"PSTOPCAUSENO", "KD"}, {"PSTOPCAUSENAME", "Kalıp Değişimi"}});
        oee(5, 28800, 1800, 2700, 21600, 600, 30);
        oee(6, 14400, 0, 1440, 10368, 400, 0);
        stop(5, 3, 1800, 2700, 2);
        stop(6, 3, 0, 1440, 1);
    }

    QDateTime yesterday = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0));

    void oee(int station, double work, double planned, double unplanned, double planWork, double made, double scrap) {
        insert("KVAMOEETEEP", {{"PWORKCENTERID", 2},
                               {"PWORKSTATIONID", station},
                               {"TRANSDATE", yesterday},
                               {"SHIFT", 1},
                               {"PID", 0},
                               {"WORKTOTAL", work},
                               {"STOPSPLANNEDTIME", planned},
                               {"NONSTOPSPLANNEDTIME", unplanned},
                               {"PLANWORKTOTAL", planWork},
                               {"PQUANTITY", made},
                               {"LOSSQUANTITY", scrap}});
    }
    void stop(int station, int cause, int planned, int unplanned, int count) {
        insert("KVAMSTOPS", {{"PWORKCENTERID", 2},
                             {"PWORKSTATIONID", station},
                             {"TRANSDATE", yesterday},
                             {"SHIFT", 1},
                             {"PID", 0},
                             {"PSTOPCAUSEID", cause},
                             {"STOPSPLANNEDTIME", planned},
                             {"NONSTOPSPLANNEDTIME", unplanned},
                             {"COKOTEDURATION", 0},
                             {"STOPSCOUNT", count}});
    }
    /// A definition of the last two days with these columns: (name, value?, formula, caption).
    static void define(int id, int type, std::vector<std::tuple<QString, bool, QString, QString>> fields,
                       const QString& period = "0-2") {
        insert("POEEANLREPT", {{"POEEANLREPTID", id}, {"ANLTYPE", type}, {"TITLE", "Analiz"}});
        int item = 0;
        for (const auto& [name, value, formula, caption] : fields)
            insert("POEEANLREPF", {{"POEEANLREPTID", id},
                                   {"ITEMNO", ++item},
                                   {"FLDNAME", name},
                                   {"FLDTYPE", value ? 2 : 1},
                                   {"FORMULATYPE", formula},
                                   {"FLDCAPTION", caption}});
        insert("POEEANLREPTFILTER", {{"POEEANLREPTID", id}, {"FIELDNAME", "TRANSDATE"}, {"FILTERTEXT", period}});
    }
    static QStringList resultOf(POEEStopAnalizResult& analysis) {
        QStringList lines;
        for (DataSet& row : analysis.result()) {
            QStringList values;
            for (const Field* field : row.Fields())
                values << field->AsString();
            lines << values.join('|');
        }
        return lines;
    }
};

TEST_F(OeeAnalyses, TheOeeFiguresOfAStationAndOfAllAreThoseWorkedByHand) {
    const std::vector<std::tuple<QString, bool, QString, QString>> figures{{"AVALIBILITYOEE", true, "", ""},
                                                                           {"PERFORMANSOEE", true, "", ""},
                                                                           {"QUALITYOEE", true, "", ""},
                                                                           {"OEE", true, "", "Toplam OEE"},
                                                                           {"PQ", true, "", ""}};
    auto byStation = figures;
    byStation.insert(byStation.begin(), {"PWORKSTATIONNO", false, "", ""});
    define(1, 1, byStation);
    POEEStopAnalizResult analysis;
    analysis.PreparedData(1);
    EXPECT_THAT(resultOf(analysis), testing::ElementsAre("P1|90|88.89|95|76|675", "P2|90|80|100|72|500"));
    EXPECT_EQ(analysis.result()["AVALIBILITYOEE"].DisplayLabel, "Kullanırlık OEE");
    EXPECT_EQ(analysis.result()["OEE"].DisplayLabel, "Toplam OEE") << "a caption of the definition wins";

    auto byCentre = figures;
    byCentre.insert(byCentre.begin(), {"PWORKCENTERNAME", false, "", ""});
    define(2, 1, byCentre);
    analysis.PreparedData(2);
    ASSERT_EQ(resultOf(analysis).size(), 1);
    EXPECT_TRUE(resultOf(analysis).first().startsWith("Presler|90|85.8|97|74.9|1165.54")) << resultOf(analysis).first();

    const QString file = workerModule().exportFolder() + "analiz.xlsx";
    analysis.POEEStopAnalizResultExportExcel(file);
    int failure = 0;
    zip_t* workbook = zip_open(QFile::encodeName(file), ZIP_RDONLY, &failure);
    ASSERT_NE(workbook, nullptr);
    zip_discard(workbook);
}

TEST_F(OeeAnalyses, TheStopAnalysisSumsRunningAndStopTimesByCauseInTheChosenUnit) {
    define(3, 2,
           {{"PSTOPCAUSENAME", false, "", ""},
            {"STOPSTIME", true, "Dakika", "Süre (dk)"},
            {"STOPSCOUNT", true, "", ""},
            {"PQUANTITY", true, "Bilinmeyen", ""}});
    POEEStopAnalizResult analysis;
    analysis.PreparedData(3);
    // Running: 28800 - 4500 + 14400 - 1440 = 37260 s; stops: 4500 + 1440 = 5940 s.
    EXPECT_THAT(resultOf(analysis), testing::ElementsAre("Kalıp Değişimi|99|3", "Normal Çalışma|621|0"));
    EXPECT_EQ(analysis.result()["STOPSTIME"].DisplayLabel, "Süre (dk)");
    EXPECT_EQ(analysis.result()["STOPSCOUNT"].DisplayLabel, "Duruş Sayısı");

    insert("POEEANLREPTFILTER", {{"POEEANLREPTID", 3}, {"FIELDNAME", "PWORKSTATIONID"}, {"FILTERTEXT", "6"}});
    analysis.PreparedData(3);
    EXPECT_THAT(resultOf(analysis), testing::ElementsAre("Kalıp Değişimi|24|1", "Normal Çalışma|216|0"));
    db().execute("UPDATE POEEANLREPTFILTER SET FILTERTEXT = '6) OR (1 = 1' WHERE FIELDNAME = 'PWORKSTATIONID'");
    EXPECT_THROW(analysis.PreparedData(3), Error) << "a filter is a list of values";
}

TEST_F(OeeAnalyses, AnAnalysisAlertMailsTheWorkbook) {
    const SmtpServer mail(MailServer::Security::StartTls);
    sendMailThrough(mail);
    define(4, 2, {{"PWORKSTATIONNO", false, "", ""}, {"STOPSTIME", true, "Saat", ""}});
    insert("GLBALERTS", {{"GLBALERTID", 5},
                         {"GLBALERTNAME", "Duruşlar"},
                         {"REPORTID", 4},
                         {"REPORTNAME", "-"},
                         {"SENDEMAIL", "E"},
                         {"ALERTTYPE", 3}});
    insert("GLBALERTSD", {{"GLBALERTID", 5}, {"USERID", 21}, {"EMAILADDR", "uretim@firma.com.tr"}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 9}, {"GLBALERTID", 5}});
    EXPECT_TRUE(RunAlert(9, 100, false, true).sent);
    ASSERT_EQ(mail.deliveries().size(), 1u);
    EXPECT_TRUE(mail.deliveries().front().text.contains("_5_4.xlsx"));
}

TEST(AnalysisPeriods, ThePeriodChoicesCountFromToday) {
    const auto period = [](const QString& choice, const QDate& today,
                           std::vector<std::pair<QString, QString>> more = {}) {
        AnalysisDefinition definition;
        definition.filters = {{"TRANSDATE", choice}};
        definition.filters.insert(definition.filters.end(), more.begin(), more.end());
        const AnalysisPeriod found = analysisPeriod(definition, today);
        return found.start.toString("dd.MM.yyyy HH:mm") + " - " + found.end.toString("dd.MM.yyyy HH:mm");
    };
    const QDate wednesday(2026, 3, 11), sunday(2026, 3, 15), leapMarch(2024, 3, 1);
    const std::tuple<QString, QDate, QString> cases[] = {
        {"0-3", wednesday, "09.03.2026 00:00 - 11.03.2026 00:00"},
        {"1-6", wednesday, "10.03.2026 18:00 - 11.03.2026 00:00"},
        {"2-1", wednesday, "10.03.2026 00:00 - 10.03.2026 00:00"},
        {"2-2", wednesday, "09.03.2026 00:00 - 11.03.2026 00:00"},
        {"2-2", sunday, "16.03.2026 00:00 - 15.03.2026 00:00"},
        {"2-3", wednesday, "02.03.2026 00:00 - 08.03.2026 00:00"},
        {"2-3", sunday, "09.03.2026 00:00 - 15.03.2026 00:00"},
        {"2-4", wednesday, "01.03.2026 00:00 - 11.03.2026 00:00"},
        {"2-5", leapMarch, "01.02.2024 00:00 - 29.02.2024 00:00"},
        {"2-6", wednesday, "11.09.2025 00:00 - 11.03.2026 00:00"},
        {"2-7", wednesday, "01.01.2026 00:00 - 11.03.2026 00:00"},
        {"2-8", wednesday, "01.01.2025 00:00 - 31.12.2025 00:00"},
        {"2-42", wednesday, "11.03.2026 00:00 - 11.03.2026 00:00"},
        {"7-1", wednesday, "11.03.2026 00:00 - 11.03.2026 00:00"},
    };
    for (const auto& [choice, today, expected] : cases)
        EXPECT_EQ(period(choice, today), expected) << choice << " " << today.toString("dd.MM.yyyy");
    EXPECT_EQ(
        period("2-9", wednesday, {{"TRANSDATESTART", "01.03.2026 08:00:00"}, {"TRANSDATEEND", "05.03.2026 17:30:00"}}),
        "01.03.2026 08:00 - 05.03.2026 17:30");
    EXPECT_THROW(period("0-x", wednesday), Error);
}

TEST(AnalysisStatements, PeriodsGroupByTheirTextAndUnknownUnitsAddNoColumn) {
    AnalysisDefinition definition;
    definition.fields = {
        {"TRANSDATE", false, "WEEK", ""}, {"STOPSTIME", true, "Hafta", ""}, {"STOPSCOUNT", true, "", ""}};
    const QString text = stopAnalysisSql(definition, 11, 12);
    EXPECT_TRUE(text.contains(" AS HAFTA, SUM(STOPSCOUNT) AS STOPSCOUNT FROM")) << text;
    EXPECT_FALSE(text.contains("GET_JO_RECEIPTNO_FOR_PID")) << "the job order is only worked out when it is shown";
    definition.fields.push_back({"PJOBORDERNO", false, "", ""});
    EXPECT_TRUE(stopAnalysisSql(definition, 11, 12).contains("GET_JO_RECEIPTNO_FOR_PID(K.COMPANYID, 12, K.PID)"));
}

} // namespace
} // namespace kavrel::service

namespace kavrel::service {
namespace {

/// A week of one press's cycle records, one shift of 8 hours a day, prepared by the database and analysed.
/// Each day, worked by hand: 4 h running with 200 good pieces, 1 h making 26 scrap, a planned stop of 30 min, an
/// unplanned one of 1 h, and 1,5 h running with 60 good pieces; the job's ideal cycle is 60 s a piece.
///   W = 28800, P = 1800, U = 3600, R = W - U - P = 23400, T = 260 x 60 = 15600, Q = 260, L = 26
///   A = 23400 / 27000 = 86,67 %, performance = 15600 / 23400 = 66,67 %, quality = 234 / 260 = 90 %, OEE = 52 %.
class PreparedWeek : public OeeAnalyses {
protected:
    PreparedWeek() {
        db().execute("DELETE FROM KVAMOEETEEP");
        db().execute("DELETE FROM KVAMSTOPS");
        insert("STOCK", {{"STOCKID", 8}, {"STOCKNO", "S8"}, {"STOCKNAME", "Kapak"}});
        insert("PPRODUCTPLANWS", {{"PID", 1}, {"PWORKSTATIONID", 5}, {"STOCKID", 8}});
        insert("PPRODUCTPLANITEM", {{"PID", 1}, {"STOCKID", 8}, {"ITEMNO", 1}, {"CYCLEPERIOD", 60}, {"CYCLEOFCOE", 1}});
        for (int back = 7; back >= 1; --back) {
            const QDateTime day(QDate::currentDate().addDays(-back), QTime(0, 0));
            insert("PSHIFTSCHEDULER", {{"PWORKSTATIONID", 5},
                                       {"SHIFT", 1},
                                       {"TRANSDATE", day},
                                       {"STARTTIME", day.addSecs(8 * 3600)},
                                       {"FINISHTIME", day.addSecs(16 * 3600)},
                                       {"NOTWORKING", false}});
            QDateTime at = day.addSecs(8 * 3600);
            const auto record = [&](int period, double quantity, int error, bool stop, bool planned) {
                at = at.addSecs(period);
                insert("PPROCYCLE", {{"PWORKSTATIONID", 5},
                                     {"INSERTDATE", at},
                                     {"STOCKID", 8},
                                     {"PERIOD", period},
                                     {"PID", 1},
                                     {"QTY", quantity},
                                     {"PERRORSID", error},
                                     {"PSTOPCAUSEID", stop ? 3 : 0},
                                     {"STOPSTARTTIME", stop ? Value(at.addSecs(-period)) : Value()},
                                     {"STOPDURATION", stop ? period : 0},
                                     {"PLANNEDSTOP", planned}});
            };
            record(14400, 200, 0, false, false);
            record(3600, 26, 1, false, false);
            record(1800, 0, 0, true, true);
            record(3600, 0, 0, true, false);
            record(5400, 60, 0, false, false);
        }
    }
    QDate first = QDate::currentDate().addDays(-7), last = QDate::currentDate().addDays(-1);
};

TEST_F(PreparedWeek, TheDatabasePreparesTheFiguresWorkedByHandAndMarksThePastDaysFinal) {
    insert("IOCARDLOGS",
           {{"DEVICEID", 1}, {"COMPORT", "COM1"}, {"INSERTDATE", QDateTime::currentDateTime().addDays(-10)}});
    insert("IOCARDLOGS", {{"DEVICEID", 1}, {"COMPORT", "COM1"}, {"INSERTDATE", QDateTime::currentDateTime()}});
    const sql::Result computed = db().select("EXEC PROC_ANL_ANLCONTROL :CI, :S, :E, 1", CompanyId, first, last);
    ASSERT_EQ(computed.rows.size(), 1u);
    EXPECT_EQ(computed.rows.front()[0].toInt(), 7) << "every day of the OEE rows was computed";
    EXPECT_EQ(count("KVAMOEETEEP"), 14) << "a row a day for the good records and one for the scrap";
    EXPECT_EQ(count("KVAMANLCONTROL", "ANLID IN (1, 2) AND DAYISCOMPLETED = 1"), 14);
    EXPECT_EQ(count("IOCARDLOGS"), 1) << "terminal logs older than three days are purged";
    EXPECT_THAT(rows("SELECT SUM(WORKTOTAL), SUM(STOPSPLANNEDTIME), SUM(NONSTOPSPLANNEDTIME), SUM(PLANWORKTOTAL), "
                     "SUM(PQUANTITY), SUM(LOSSQUANTITY), MAX(CAPACITY) FROM KVAMOEETEEP"),
                testing::ElementsAre("201600|12600|25200|109200|1820|182|60"));

    define(7, 1,
           {{"PWORKSTATIONNO", false, "", ""},
            {"AVALIBILITYOEE", true, "", ""},
            {"PERFORMANSOEE", true, "", ""},
            {"QUALITYOEE", true, "", ""},
            {"OEE", true, "", ""}},
           "0-8");
    POEEStopAnalizResult analysis;
    analysis.PreparedData(7);
    EXPECT_THAT(resultOf(analysis), testing::ElementsAre("P1|86.67|66.67|90|52"));

    define(8, 2, {{"PSTOPCAUSENAME", false, "", ""}, {"STOPSTIME", true, "Dakika", ""}, {"STOPSCOUNT", true, "", ""}},
           "0-8");
    analysis.PreparedData(8);
    EXPECT_THAT(resultOf(analysis), testing::ElementsAre("Kalıp Değişimi|630|14", "Normal Çalışma|2310|0"))
        << "running time is that of the rows without scrap: 5 h 30 min a day";

    EXPECT_TRUE(db().select("EXEC PROC_ANL_ANLCONTROL :CI, :S, :E, 1", CompanyId, first, last).rows.empty())
        << "a period whose five analyses are final is not computed again";

    db().execute("UPDATE KVAMANLCONTROL SET DAYISCOMPLETED = 0 WHERE ANLID = 1 AND TRANSDATE = :D", last);
    const sql::Result again = db().select("EXEC PROC_ANL_ANLCONTROL :CI, :S, :E, 1", CompanyId, first, last);
    ASSERT_EQ(again.rows.size(), 1u);
    EXPECT_EQ(again.rows.front()[0].toInt(), 1) << "only the day that is not final is computed again";
    EXPECT_THAT(rows("SELECT COUNT(*), SUM(WORKTOTAL), SUM(PQUANTITY) FROM KVAMOEETEEP"),
                testing::ElementsAre("14|201600|1820"));
}

/// The same week with a team of two on the press, the stock counted in kilograms with 4 pieces a kilogram, and the
/// die change a set-up loss of a standard 10 minutes. Each day, worked by hand:
///   cycles: the first good record of the day has no previous one; the last comes 14400 s after it with 60 pieces,
///   so 240 s a piece and 3600 / 240 = 15 an hour;
///   each member: 08:00-16:00, 28800 s worked, 15600 s of planned work, 260 good and 26 scrap;
///   the shift: set-up planned 600 s and actual 1800 + 3600 s; PQ = (25200 - 5400 + 3600) / 3600 x 60 = 390,
///   PQMAX = (25200 - 1800 + 3600) / 60 = 450, PTEEP = 28800 / 3600 x 60 = 480; 260 kg are 1040 pieces.
TEST_F(PreparedWeek, CyclesEmployeesAndShiftTotalsFollowTheOeeRows) {
    for (const auto& [id, name] : {std::pair{21, "Ayşe"}, {22, "Mehmet"}})
        insert("EMPLOYEE", {{"EMPLOYEEID", id}, {"EMPLOYEENO", name}, {"EMPLOYEENAME", name}});
    insert("TEAMEMPLOYEE", {{"TEAMEMPLOYEEID", 4}, {"EMPLOYEEID", 21}, {"EMPLOYEEID1", 22}});
    db().execute("UPDATE PPROCYCLE SET EMPLOYEEID = 4");
    db().execute("UPDATE PSTOPCAUSE SET OEELOSSTYPE = 16402, DURATION = 600 WHERE PSTOPCAUSEID = 3");
    insert("STOCKUNIT", {{"UNITID", 41}, {"UNITNAME", "KG"}});
    insert("STOCKUNIT", {{"UNITID", 42}, {"UNITNAME", "ADET"}});
    db().execute("UPDATE STOCK SET UNITID = 41 WHERE STOCKID = 8");
    insert("STOCKUNITS", {{"STOCKID", 8}, {"UNITID", 41}, {"ITEMNO", 1}, {"UNITMULT", 1}, {"UNITDIV", 1}});
    insert("STOCKUNITS", {{"STOCKID", 8}, {"UNITID", 42}, {"ITEMNO", 2}, {"UNITMULT", 4}, {"UNITDIV", 1}});

    const sql::Result computed = db().select("EXEC PROC_ANL_ANLCONTROL :CI, :S, :E, 1", CompanyId, first, last);
    ASSERT_EQ(computed.rows.size(), 1u);
    EXPECT_EQ(computed.rows.front()[2].toInt(), 7);
    EXPECT_EQ(computed.rows.front()[3].toInt(), 7);
    EXPECT_EQ(computed.rows.front()[4].toInt(), 7);
    EXPECT_EQ(count("KVAMANLCONTROL", "ANLID IN (3, 4, 5) AND DAYISCOMPLETED = 1"), 21);

    const QString day = "TRANSDATE = '" + last.toString("yyyy-MM-dd") + "'";
    EXPECT_THAT(
        rows("SELECT CYCLEPERIOD, SPEED, CYCLECOUNT, QTY, PIDSTOCKCOUNT FROM KVAMCYCLE WHERE " + day + " ORDER BY QTY"),
        testing::ElementsAre("240|15|1|60|1", "||1|200|1"));
    EXPECT_THAT(
        rows(
            "SELECT EMPLOYEEID, SECTION, DATEPART(HOUR, STARTTIME), DATEPART(HOUR, FINISHTIME), REALTIME, PLANWORKTOTAL, STOPSPLANNEDTIME, "
            "NONSTOPSPLANNEDTIME, PQUANTITY, LOSSQUANTITY, WORKEDSTATIONS FROM KVAMEMPLOYEE WHERE " +
            day + " ORDER BY EMPLOYEEID"),
        testing::ElementsAre("21|1|8|16|28800|15600|1800|3600|260|26|1", "22|2|8|16|28800|15600|1800|3600|260|26|1"));
    EXPECT_THAT(rows("SELECT WORKTOTAL, SHIFTTIME, PLANNEDSETUPDURATION, ASETUPDURATION, PQUANTITY, LOSSQUANTITY, "
                     "PQ, PQMAX, PTEEP, ADET, KG, METRE FROM KVAMSHIFTTOTALS WHERE " +
                     day),
                testing::ElementsAre("28800|28800|600|5400|260|26|390|450|480|1040|260|0"));

    // A second computation of a day replaces its rows rather than adding to them.
    db().execute("EXEC PROC_KVAMSHIFTTOTALS_CALC :CI, :S, :S", CompanyId, last);
    db().execute("EXEC PROC_KVAMCYCLE_CALC :CI, :S, :S", CompanyId, last);
    EXPECT_EQ(count("KVAMSHIFTTOTALS"), 7);
    EXPECT_EQ(count("KVAMCYCLE"), 14);
}

TEST_F(PreparedWeek, AFailedDayRollsThePeriodBackAndIsLoggedWithItsDay) {
    db().execute("EXEC PROC_KVAMOEETEEP_CALC :CI, :S, :E", CompanyId, first, last);
    db().execute("EXEC PROC_KVAMSTOPS_CALC :CI, :S, :E", CompanyId, first, last);
    db().execute("ALTER TABLE KVAMSHIFTTOTALS ADD CONSTRAINT CK_SONGUN CHECK (TRANSDATE < '" +
                 last.toString("yyyy-MM-dd") + "')");
    db().execute("EXEC PROC_KVAMSHIFTTOTALS_CALC :CI, :S, :E", CompanyId, first, last);
    EXPECT_EQ(count("KVAMSHIFTTOTALS"), 0) << "the days before the failing one are rolled back with it";
    EXPECT_EQ(count("KVAMANLCONTROL", "ANLID = 5"), 0);
    EXPECT_THAT(rows("SELECT RECEIPTID, ID FROM LOGS WHERE ACTION = 'KVAM ANALIZ HATASI'"),
                testing::ElementsAre("1|" + last.toString("dd.MM.yyyy")))
        << "the shift totals are logged under the OEE analysis, with the day that failed";
}

/// The reports over the computed week: each day's shift gives A = 23400 / 27000, P = 260 / 390 possible pieces,
/// Q = 1 - 26 / 260, OEE = 0,87 x 0,67 x 0,90 = 52,46 % and TEEP = 23400 / 86400 x P x Q = 16,25 %; the press's most
/// frequent cycle is the 240 s of each day's last record.
TEST_F(PreparedWeek, ReportsReadTheComputedWeek) {
    db().execute("EXEC PROC_ANL_ANLCONTROL :CI, :S, :E", CompanyId, first, last);
    const QDateTime from(first, QTime(0, 0)), to(last.addDays(1), QTime(0, 0));
    const sql::Result shifts =
        db().select("EXEC HAT_OEE_ANALIZI_VARDIYA :CI, 0, 5, :S, :E", CompanyId, from.addSecs(9 * 3600), to);
    ASSERT_EQ(shifts.rows.size(), 6u) << "a shift is in the period when it starts within half an hour of it";
    QStringList figures;
    for (const char* column : {"SHIFT", "VARDIYASURESI", "TOPLAMDURUS", "A", "P", "Q", "OEE", "TEEP"})
        figures << shifts.rows.front()[shifts.indexOf(column)].toString();
    EXPECT_EQ(figures.join('|'), "1|28800|5400|86.67|66.67|90|52.46|16.25");
    // Per job the same figures, with AT = 23400 / 86400 = 27,08 % and, on a line, 0,3 % of the 260 pieces as scrap.
    const sql::Result jobs =
        db().select("EXEC HAT_OEE_ANALIZI_PID :CI, 1, 5, :S, :E", CompanyId, from.addSecs(9 * 3600), to);
    ASSERT_EQ(jobs.rows.size(), 6u);
    figures.clear();
    for (const char* column : {"PID", "TOPLAMDURUS", "URETIM", "FIRE", "A", "P", "Q", "OEE", "AT", "TEEP", "PQ"})
        figures << jobs.rows.front()[jobs.indexOf(column)].toString();
    EXPECT_EQ(figures.join('|'), "1|5400|260|0.78|86.67|66.67|90|52.46|27.08|16.25|390");

    const sql::Result top = db().select("EXEC PROC_ANL_PROD_TOPCYCLE :CI, :S, :E, 0", CompanyId, first, last);
    ASSERT_EQ(top.rows.size(), 1u);
    EXPECT_EQ(top.rows.front()[top.indexOf("PWORKSTATIONNO")].toString(), "P1");
    EXPECT_EQ(top.rows.front()[top.indexOf("TOPCYCLEPERIOD")].toDouble(), 240);
    EXPECT_EQ(top.rows.front()[top.indexOf("TOPFREQ")].toInt(), 7);
    const sql::Result speeds = db().select("EXEC PROC_ANL_PROD_TOP10SPEED :CI, :S, :E, 0", CompanyId, first, last);
    ASSERT_EQ(speeds.rows.size(), 1u);
    QStringList ranked;
    for (const char* column : {"PLANCYCLEPERIOD", "TOPCYCLE1", "TOPFREQ1", "TOPCYCLE2", "TOPFREQ2", "TOPFREQ10"})
        ranked << speeds.rows.front()[speeds.indexOf(column)].toString();
    EXPECT_EQ(ranked.join('|'), "60|15|7|0|0|0") << "speeds that are missing are 0";

    EXPECT_THAT(rows("SELECT SUM(TOTALDURATION), SUM(WORKTOTAL) FROM VE_OEETOTAL_TMP"),
                testing::ElementsAre("37800|201600"));
    EXPECT_THAT(rows("SELECT COUNT(*), MAX(ID) FROM VE_PWORKSTATIONS"), testing::ElementsAre("2|2"));
    EXPECT_THAT(rows("SELECT PWORKSTATIONNO, PSTOPCAUSEID, PSTOPCAUSENAME, SUM(DURATIONTOTAL), SUM(STOPSCOUNT), "
                     "SUM(PQUANTITY) FROM VE_OEESTOPS GROUP BY PWORKSTATIONNO, PSTOPCAUSEID, PSTOPCAUSENAME "
                     "ORDER BY PSTOPCAUSEID"),
                testing::ElementsAre("P1|-999|Normal Çalışma|138600|0|1820", "P1|3|Kalıp Değişimi|37800|14|0"))
        << "running time leaves out the scrap rows and the stops";

    insert("PWORKSTATION", {{"PWORKSTATIONID", 9}, {"PWORKSTATIONNO", "HAT"}, {"PWORKCENTERID", 2}});
    insert("PLINETOP", {{"PLINEID", 1}, {"PWORKSTATIONID", 9}, {"PWORKCENTERID", 2}});
    insert("PLINEDET", {{"PLINEID", 1}, {"PWORKSTATIONID", 5}, {"MASTERSTATION", true}});
    insert("PLINEDET", {{"PLINEID", 1}, {"PWORKSTATIONID", 6}, {"MASTERSTATION", false}});
    const auto master = [](int station) {
        return db().scalar("SELECT dbo.GET_KVAMPWORKSTATIONPLINEMASTER(:CI, :WS)", CompanyId, station).toInt();
    };
    EXPECT_EQ(master(6), 5) << "a station of a line has the line's master";
    EXPECT_EQ(master(9), 0) << "the line itself has none";
    EXPECT_EQ(master(7), 0) << "a station of no line has none";
}

TEST_F(PreparedWeek, ALinkedServerIsRefusedWithItsReason) {
    try {
        db().execute("EXEC SP_LINKSERVER 'merkez', 'KAVREL', 'sa', 'x'");
        ADD_FAILURE() << "no refusal";
    } catch (const SqlError& error) {
        EXPECT_TRUE(error.message().contains("Bağlı sunucu (SYSLINK) tanımlı değil")) << error.message();
    }
}

} // namespace
} // namespace kavrel::service
