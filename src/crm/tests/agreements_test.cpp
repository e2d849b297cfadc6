// Maintenance agreements and the service hours they grant, have used and have left.
#include "core/screens/dispatcher.h"
#include "crm/service/agreement_hours.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

TEST(AgreementHours, CountDaysAsWorkingDaysAndMinutesTogether) {
    EXPECT_EQ(grantedHours("Gün Bazlı", 3), 24);
    EXPECT_EQ(grantedHours("Saatlik", 3), 3);
    EXPECT_EQ(usedHours(1, 50 + 20), 2);
    EXPECT_EQ(usedHours(0, 3 * 40), 2);
    EXPECT_EQ(usedHours(0, 59), 0);
}

class Agreements : public CompanyTest {
protected:
    Agreements() {
        insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}});
        int id = 0;
        const auto service = [&](const QDate& day, int hour, int minutes, const QString& place, const QString& paid,
                                 double price) {
            insert("DORVSERVICE", {{"DORVSERVICEID", ++id},
                                   {"ACTID", 70},
                                   {"TRANSDATE", day},
                                   {"HOUR", hour},
                                   {"MIN", minutes},
                                   {"SERVICEWHR", place},
                                   {"UGY", paid},
                                   {"DEFECTPRICE", price},
                                   {"OTHERWORKTIME", 0}});
        };
        service(thisYear(2, 1), 1, 50, "Müşteride", "Garantili", 0);
        service(thisYear(2, 2), 0, 40, "", "Garantili", 0);
        service(thisYear(2, 3), 0, 30, "", "Garantili", 0);
        service(thisYear(2, 4), 5, 0, "Müşteride", "Ücretli", 0);     // paid
        service(thisYear(2, 5), 5, 0, "Müşteride", "Garantili", 100); // priced
        service(thisYear(2, 6), 3, 0, "Ofis", "Garantili", 0);
        service(thisYear(2, 6).addYears(1), 3, 0, "Müşteride", "Garantili", 0); // after the agreement
        // Without minutes of its own a row adds none of its other work time either.
        insert("DORVSERVICE", {{"DORVSERVICEID", ++id},
                               {"ACTID", 70},
                               {"TRANSDATE", thisYear(2, 7)},
                               {"HOUR", 0},
                               {"SERVICEWHR", "Müşteride"},
                               {"UGY", "Garantili"},
                               {"DEFECTPRICE", 0},
                               {"OTHERWORKTIME", 60}});
    }
};

TEST_F(Agreements, ShowTheHoursUsedAndLeft) {
    CardDriver agreements = openCard("frmDorvBakimAnt", 7517);
    agreements.add().enter({{"ACTNO", "120.070"},
                            {"TRANSDATE", shownThisYear(1, 1)},
                            {"STARTDATE", shownThisYear(1, 1)},
                            {"STOPDATE", shownThisYear(12, 31)},
                            {"TIMETOTAL", "2"},
                            {"OFFTIMETOTAL", "10"}});
    agreements.save();
    agreements.screenshot("maintenance_agreement");
    EXPECT_EQ(agreements["TIMETOTALHOUR"].AsInteger(), 2);
    EXPECT_EQ(agreements["REALTIMETOTAL"].AsInteger(), 3); // 1:50 + 0:40 + 0:30
    EXPECT_EQ(agreements["REMTIMETOTAL"].AsInteger(), -1);
    EXPECT_EQ(agreements["REALOFFTIMETOTAL"].AsInteger(), 3);
    EXPECT_EQ(agreements["REMOFFTIMETOTAL"].AsInteger(), 7);
    EXPECT_TRUE(hasAgreement(70, thisYear(12, 31)));
    EXPECT_FALSE(hasAgreement(70, thisYear(12, 31).addDays(1)));
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(Agreements, TodaysVisitsAreListedWithTheirAgreementAndHours) {
    insert("DORVACTCONT",
           {{"DORVACTCONTID", 1}, {"ACTID", 70}, {"STARTDATE", QDate(2020, 1, 1)}, {"STOPDATE", QDate(2099, 12, 31)}});
    insert("DORVSERVICE", {{"DORVSERVICEID", 50}, {"ACTID", 70}, {"TRANSDATE", QDate::currentDate()}, {"ROOT", 7525}});
    insert("DORVSERVICE",
           {{"DORVSERVICEID", 51}, {"ACTID", 70}, {"TRANSDATE", QDate::currentDate().addDays(-1)}, {"ROOT", 7529}});
    ExecuteForm(nullptr, "frmServisListeGiris", 7529);
    CardDriver visits = Screen(*AktifForm());
    EXPECT_TRUE(visits.rows("dbgSorgula", {"DORVSERVICEID"}).isEmpty());
    // What the fault card and the service entry keep can be shown here too.
    for (const char* kept : {"STOCKSERIESNO", "DEFECTDESC", "DESCRIPTION4", "EMPLOYEEID4", "TAGNO5", "TAGNOTIME5"})
        EXPECT_NO_THROW(visits.grid("dbgSorgula").column(kept)) << kept;
    visits.add().type("\t");
    visits.clickCell("dbgSorgula", 0, "ACTNO").type("120.070\n");
    visits.clickCell("dbgSorgula", 0, "FINISHTIME").type("01:30\n");
    visits.save();
    visits.screenshot("service_list_entry");
    EXPECT_THAT(visits.rows("dbgSorgula", {"BAKIMANLASMALI", "HOUR", "MIN"}), testing::ElementsAre("Anlaşma Var|1|30"));
    EXPECT_THAT(rows("SELECT ROOT, DORVREQID, ITEMNO - DORVSERVICEID FROM DORVSERVICE WHERE DORVSERVICEID > 51"),
                testing::ElementsAre("7529|12999|0"));

    ExecuteForm(nullptr, "frmDorvSorguInceleme", 7516);
    Screen review(*AktifForm());
    review.screenshot("service_review");
    EXPECT_THAT(review.rows("grdServices", {"HOUR", "MIN", "SURE"}), testing::Contains("1|30|1,50"));
}

} // namespace
} // namespace kavrel
