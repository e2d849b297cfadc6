// The service desk's definitions: job plans, meeting templates and the training catalogue of the program's functions.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class ServiceDefinitions : public CompanyTest {
protected:
    ServiceDefinitions() {
        insertPencilInItsWarehouse();
        insert("EMPLOYEE", {{"EMPLOYEEID", 1}, {"EMPLOYEENO", "P1"}, {"EMPLOYEENAME", "Ali Demir"}});
        insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}});
    }
};

TEST_F(ServiceDefinitions, JobPlansAndMeetingTemplatesKeepTheirLines) {
    CardDriver plans = openCard("frmDorvIsPlani", 7513);
    plans.add()
        .enter({{"TRANSDATE", shownThisYear(3, 2)}, {"EMPLOYEEID", "Ali Demir"}})
        .addRow(
            "grdItems",
            {{"ACTNO", "120.070"}, {"CONTACT", "Murat Bey"}, {"ACTREQUEST", "Yeni rapor"}, {"STATUS", "Devam Ediyor"}})
        .save();
    plans.screenshot("job_plan");
    EXPECT_THAT(rows("SELECT P.EMPLOYEEID, I.ITEMNO, I.ACTID, I.CONTACT, I.STATUS FROM DORVJOBPLAN P "
                     "JOIN DORVJOBPLANITEM I ON I.DORVJOBPLANID = P.DORVJOBPLANID"),
                ElementsAre("1|1|70|Murat Bey|5802"));

    CardDriver templates = openCard("frmDorvToplanti", 7520);
    templates.add()
        .enter({{"STOCKNO", "KALEM"}})
        .addRow("grdItems", {{"TOPLANTI", "Açılış toplantısı"}, {"PERIOD", "0"}})
        .addRow("grdItems", {{"TOPLANTI", "İlk ay değerlendirmesi"}, {"PERIOD", "30"}})
        .save();
    EXPECT_THAT(rows("SELECT I.ITEMNO, I.PERIOD FROM DORVTPLTANIM T JOIN DORVTPLTANIMITEM I "
                     "ON I.DORVTPLTANIMID = T.DORVTPLTANIMID ORDER BY I.ITEMNO"),
                ElementsAre("1|0", "2|30"));
}

TEST_F(ServiceDefinitions, TheTrainingCatalogueFollowsTheMenusWithoutDuplicates) {
    // The menus as the main window builds them: a code in two places, a separator, one without a code.
    MenuItem& service = mnuMenu().item("mnuTrialService", "Kavrel Takip");
    const auto entry = [](MenuItem& menu, const QString& name, const QString& caption, int code) {
        menu.item(name, caption).Tag = code;
    };
    entry(service, "actTrial7525", "Arıza Kaydı", 7525);
    entry(service, "actTrial7514", "Servis Hizmet Girişi", 7514);
    entry(service, "actTrial7525b", "Başvuru Referansları", 7525);
    entry(service, "actTrialSeparator", "-", 7530);
    entry(service, "actTrialNone", "Rapor Tanımları", 0);
    entry(mnuMenu().item("mnuTrialOther", "Başka"), "actTrialOther", "Başka Ekran", 7540);
    ExecuteForm(nullptr, "frmDorvEgitim", 7521);
    Screen catalogue(*AktifForm());
    catalogue.click("btnGuncelle");
    const int trainings = count("EDUCATION");
    EXPECT_EQ(trainings, 2);
    EXPECT_THAT(rows("SELECT GROUPCODE, EDUCATION FROM EDUCATION WHERE TAGNO = 7525"),
                ElementsAre("Kavrel Takip|Başvuru Referansları"));
    db().execute("UPDATE EDUCATION SET EDUCATIONTIME = 45, EDUCATION = 'eski ad' WHERE TAGNO = 7514");
    catalogue.click("btnGuncelle");
    catalogue.screenshot("training_catalogue");
    EXPECT_EQ(count("EDUCATION"), trainings);
    EXPECT_THAT(rows("SELECT GROUPCODE, EDUCATION, EDUCATIONTIME FROM EDUCATION WHERE TAGNO = 7514"),
                ElementsAre("Kavrel Takip|Servis Hizmet Girişi|45"));
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(ServiceDefinitions, AMeetingLastsADayAndKeepsOnlyItsAttendees) {
    insert("WORKER", {{"WORKERID", 3}, {"WORKERNO", "W3"}, {"WORKERNAME", "Ayşe Kaya"}, {"EMPLOYEEID", 1}});
    CardDriver meetings = openCard("frmDorvMeeting", 7537);
    meetings.add();
    const QDateTime start = meetings["START"].AsDateTime();
    EXPECT_EQ(start.secsTo(meetings["FINISH"].AsDateTime()), 24 * 3600);
    meetings.enter({{"DESCRIPTION", "Aylık değerlendirme"}})
        .addRow("grdAttendees", {{"WORKERNO", "W3"}})
        .addRow("grdAttendees", {{"DESCRIPTION", "kimse"}})
        .save();
    meetings.screenshot("meeting");
    EXPECT_THAT(rows("SELECT I.WORKERID, DATEDIFF(HOUR, M.START, M.FINISH) FROM DORVMEETING M "
                     "JOIN DORVMEETINGITEM I ON I.RECEIPTID = M.RECEIPTID"),
                ElementsAre("3|24"));
}

} // namespace
} // namespace kavrel
