// Surveys of contacts, activities with their participants and pictures, and the reminders of the agenda.
#include "core/session/clock.h"
#include "crm/activities/agenda_reminder.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

struct ReminderCase {
    const char* what;
    int lead;
    QDateTime at;
    bool on;
};

void PrintTo(const ReminderCase& c, std::ostream* out) { *out << c.what; }

class Reminders : public testing::TestWithParam<ReminderCase> {};

TEST_P(Reminders, CountBackFromTheEntry) {
    const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
    const AgendaReminder reminder = agendaReminder(QDate(2026, 6, 10), QTime(14, 30), GetParam().lead, now);
    EXPECT_EQ(reminder.at, GetParam().at);
    EXPECT_EQ(reminder.on, GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(
    Leads, Reminders,
    testing::Values(ReminderCase{"half an hour", 30, QDateTime(QDate(2026, 6, 10), QTime(14, 0)), true},
                    ReminderCase{"a day", 1440, QDateTime(QDate(2026, 6, 9), QTime(14, 30)), true},
                    ReminderCase{"two days, from midnight", 2880, QDateTime(QDate(2026, 6, 8), QTime(0, 0)), true},
                    ReminderCase{"none", 0, QDateTime(QDate(2026, 6, 10), QTime(14, 30)), false}));

TEST(Reminders, OfAMomentPastAreOff) {
    const AgendaReminder reminder =
        agendaReminder(QDate(2026, 6, 10), QTime(14, 30), 60, QDateTime(QDate(2026, 6, 10), QTime(15, 0)));
    EXPECT_EQ(reminder.at, QDateTime(QDate(2026, 6, 10), QTime(14, 30)));
    EXPECT_EQ(reminder.lead, 0);
    EXPECT_FALSE(reminder.on);
}

class CrmWork : public CompanyTest {
protected:
    CrmWork() {
        insert("CRMCONTACTS", {{"CRMCONTACTSID", 5}, {"FIRSTNAME", "Deniz Gıda"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 1}, {"EMPLOYEENO", "P1"}, {"EMPLOYEENAME", "Ali Demir"}});
    }
};

TEST_F(CrmWork, ASurveyTakesTheQuestionsOfItsGroup) {
    for (int id = 1; id <= 5; ++id)
        insert("CRMPOOLDEF", {{"CRMPOOLDEFID", id}, {"DESCRIPTION", QString("Soru %1").arg(id)}});
    CardDriver groups = openCard("frmCRMPOOLGRP", 2506);
    groups.add().enter({{"CRMPOOLGRPNO", "G1"}, {"CRMPOOLGRPNAME", "Memnuniyet"}});
    for (int id : {3, 1, 5, 2, 4})
        groups.addRow("grdItems", {{"CRMPOOLDEFID", QString("Soru %1").arg(id)}});
    groups.save();
    EXPECT_EQ(count("CRMPOOLGRPITEM"), 5);

    CardDriver surveys = openCard("frmCRMPOOL", 2505);
    surveys.add();
    answer(Yes).to("Satırlardaki Anket Soruları Silinsinmi.");
    surveys.enter({{"CRMPOOLGRPID", "Memnuniyet"}, {"CRMCONTACTSFULLNAME", "Deniz Gıda"}});
    EXPECT_THAT(surveys.rows("grdItems", {"CRMPOOLDEFID", "CRMPOOLRATING"}),
                ElementsAre("Soru 3|", "Soru 1|", "Soru 5|", "Soru 2|", "Soru 4|"));
    surveys.clickCell("grdItems", 0, "CRMPOOLRATING").type("İyi\n");
    surveys.screenshot("crm_survey");
    surveys.save();
    EXPECT_THAT(rows("SELECT P.CRMCONTACTSID, I.ITEMNO, I.CRMPOOLDEFID, I.CRMPOOLRATING FROM CRMPOOL P "
                     "JOIN CRMPOOLITEM I ON I.CRMPOOLID = P.CRMPOOLID ORDER BY I.ITEMNO"),
                ElementsAre("5|1|3|2550104", "5|2|1|0", "5|3|5|0", "5|4|2|0", "5|5|4|0"));

    surveys.change();
    answer(No).to("Silinsinmi");
    surveys.enter({{"CRMPOOLGRPID", ""}});
    EXPECT_EQ(surveys.rows("grdItems", {"ITEMNO"}).size(), 5);
    answer(Yes).to("Silinsinmi");
    surveys.enter({{"CRMPOOLGRPID", "Memnuniyet"}});
    answer(Yes).to("Silinsinmi");
    surveys.enter({{"CRMPOOLGRPID", ""}});
    surveys.save();
    EXPECT_EQ(count("CRMPOOLITEM"), 0);
}

TEST_F(CrmWork, AnActivityIsNumberedAndKeepsItsOwnParticipantsAndPictures) {
    setCounter("RECEIPTNO_2503", "ET0007");
    CardDriver activities = openCard("frmCRMACTIVITY", 2503);
    activities.add();
    EXPECT_GT(activities["CRMACTIVITYID"].AsInteger(), 0);
    const QDateTime start = activities["ACTIVITYTIME"].AsDateTime();
    EXPECT_EQ(start.secsTo(activities["ACTIVITYENDTIME"].AsDateTime()), 8 * 3600);
    EXPECT_EQ(activities["ACTIVITYDATE"].AsDate(), ServerDate());
    activities.enter({{"CRMCONTACTSFULLNAME", "Deniz Gıda"}, {"SUBJECT", "Fuar görüşmesi"}, {"ACTIVITYTYPE", "Fuar"}})
        .addRow("grdActors", {{"EMPLOYEEID", "Ali Demir"}})
        .save();
    activities.screenshot("crm_activity");
    // The fair of the activities' own list, not that of the interviews.
    EXPECT_THAT(rows("SELECT A.RECEIPTNO, A.CRMCONTACTSID, P.EMPLOYEEID, A.ACTIVITYTYPE FROM CRMACTIVITY A "
                     "JOIN CRMACTIVITYACTOR P ON P.CRMACTIVITYID = A.CRMACTIVITYID"),
                ElementsAre("ET0008|5|1|2530190"));

    const int first = activities["CRMACTIVITYID"].AsInteger();
    for (int item = 1; item <= 3; ++item)
        insert("CRMACTIVITYPICTURE", {{"CRMACTIVITYID", first}, {"ITEMNO", item}, {"STRETCH", true}});
    activities.add().enter({{"SUBJECT", "Telefon"}}).save();
    const int second = activities["CRMACTIVITYID"].AsInteger();
    insert("CRMACTIVITYPICTURE", {{"CRMACTIVITYID", second}, {"ITEMNO", 1}});
    activities.toList().goTo("CRMACTIVITYID", first).change();
    EXPECT_EQ(activities.rows("grdPictures", {"ITEMNO"}).size(), 3);
    answer(Yes).to("Vazgeçmek");
    activities.cancel().toList().goTo("CRMACTIVITYID", second).change();
    EXPECT_EQ(activities.rows("grdPictures", {"ITEMNO"}).size(), 1);
    activities.save();
    EXPECT_EQ(count("CRMACTIVITYPICTURE", QString("CRMACTIVITYID = %1").arg(second)), 1);
    EXPECT_EQ(count("CRMACTIVITYPICTURE"), 4);
}

TEST_F(CrmWork, AnAgendaEntryStoresWhenItReminds) {
    const QDate day = ServerDate().addDays(10);
    CardDriver agenda = openCard("frmCRMAGENDA", 2504);
    agenda.add();
    EXPECT_EQ(agenda["ASTATUS"].AsInteger(), 2510210);
    agenda.enter({{"AGENDATYPE", "Randevu"},
                  {"SUBJECT", "Sunum"},
                  {"AGENDADATE", day.toString("dd.MM.yyyy")},
                  {"AGENDATIME", "14:30"},
                  {"REMDURATION", "1 Gün Önce"}});
    EXPECT_FALSE(agenda.control("edtROOM").Visible());
    agenda.click("Ofiste mi?");
    EXPECT_TRUE(agenda.control("edtROOM").Visible());
    EXPECT_FALSE(agenda.control("edtADDRESS1").Visible());
    agenda.enter({{"memoNot", "Sunum dosyası getirilecek"}});
    agenda.screenshot("crm_agenda");
    agenda.save();
    EXPECT_THAT(rows("SELECT REMDURATION, REMINDER FROM CRMAGENDA"), ElementsAre("1440|1"));
    EXPECT_THAT(rows("SELECT N.NOTES FROM CRMAGENDA A JOIN NOTES N ON N.NOTESID = A.NOTEID"),
                ElementsAre("Sunum dosyası getirilecek"));
    EXPECT_EQ(agenda["REMINDERDATE"].AsDateTime(), QDateTime(day.addDays(-1), QTime(14, 30)));

    agenda.add().enter({{"AGENDATYPE", "Toplantı"},
                        {"AGENDADATE", ServerDate().addDays(-1).toString("dd.MM.yyyy")},
                        {"AGENDATIME", "10:00"},
                        {"REMDURATION", "30 Dakika Önce"}});
    agenda.save();
    EXPECT_EQ(agenda["REMDURATION"].AsInteger(), 0);
    EXPECT_FALSE(agenda["REMINDER"].AsBoolean());
}

} // namespace
} // namespace kavrel
