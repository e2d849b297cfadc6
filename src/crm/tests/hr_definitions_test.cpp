// The definitions of the HR menu, and its projects with their activities.
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class HrDefinitions : public CompanyTest {};

TEST_F(HrDefinitions, AreKeptAndReferToEachOther) {
    CardDriver institutions = openCard("frmHRMEDUCCOMP", 2624);
    institutions.add()
        .enter({{"HRMEDUCCOMPNAME", "Ankara Eğitim Merkezi"},
                {"CONTACTNAME", "Ayşe Kaya"},
                {"CONTACTPHONE", "0312 555 11 22"},
                {"NOTES", "Hafta sonu da açık"}})
        .save();
    institutions.add().enter({{"HRMEDUCCOMPNO", "K-7"}, {"HRMEDUCCOMPNAME", "İzmir Akademi"}}).save();
    institutions.screenshot("hr_institution");
    EXPECT_THAT(rows("SELECT HRMEDUCCOMPNO, HRMEDUCCOMPNAME, CONTACTNAME, NOTES FROM HRMEDUCCOMP ORDER BY 2"),
                ElementsAre("|Ankara Eğitim Merkezi|Ayşe Kaya|Hafta sonu da açık", "K-7|İzmir Akademi||"));

    CardDriver places = openCard("frmHRMEDUCPLACE", 2623);
    places.add()
        .enter({{"HRMEDUCPLACENAME", "Toplantı Salonu"},
                {"HRMEDUCCOMPID", "İzmir Akademi"},
                {"PARTICMAXCOUNT", "40"},
                {"HRMEDUCPRICETYPE", "Gün"}})
        .save();
    places.screenshot("hr_place");
    EXPECT_THAT(rows("SELECT P.HRMEDUCPLACENAME, C.HRMEDUCCOMPNO, P.PARTICMAXCOUNT, P.HRMEDUCPRICETYPE "
                     "FROM HRMEDUCPLACE P JOIN HRMEDUCCOMP C ON C.HRMEDUCCOMPID = P.HRMEDUCCOMPID"),
                ElementsAre("Toplantı Salonu|K-7|40|2630402"));

    CardDriver periods = openCard("frmHRMPERFPERIOD", 2612);
    expectMessage("Baş.Tarihi");
    periods.add().enter({{"DESCRIPTION", "2026 Birinci Yarı"}}).save();
    periods.enter({{"BEGINDATE", "01.01.2026"}, {"ENDDATE", "30.06.2026"}}).save();
    EXPECT_EQ(count("HRMPERFPERIOD"), 1);
}

TEST_F(HrDefinitions, AProjectStartsOnTheServersDateAndKeepsItsActivities) {
    insert("HRMPROACTIVITY", {{"HRMPROACTIVITYID", 1}, {"HRMPROACTIVITYNO", "E1"}, {"HRMPROACTIVITYNAME", "Anket"}});
    CardDriver projects = openCard("frmHRMPROJECT", 2631);
    projects.add();
    EXPECT_EQ(projects["PLANDATEBEGIN"].AsDate(), db().scalar("SELECT CAST(GETDATE() AS DATE)").toDate());
    projects.enter({{"HRMPROJECTNO", "P1"}, {"HRMPROJECTNAME", "Memnuniyet Ölçümü"}, {"HRMPROJECTTYPE", "Yıllık"}})
        .addRow("grdHrmProjectItem", {{"HRMPROACTIVITYID", "Anket"}, {"PLANDATE", "15.03.2026"}, {"PLANDURATION", "3"}})
        .save();
    projects.screenshot("hr_project");
    EXPECT_THAT(rows("SELECT P.HRMPROJECTNO, P.HRMPROJECTTYPE, I.ITEMNO, I.HRMPROACTIVITYID, I.PLANDURATION "
                     "FROM HRMPROJECT P JOIN HRMPROJECTITEM I ON I.HRMPROJECTID = P.HRMPROJECTID"),
                ElementsAre("P1|2630903|1|1|3"));
}

} // namespace
} // namespace kavrel
