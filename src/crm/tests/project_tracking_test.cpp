// Deployment projects: their trainings laid into working hours, and the meetings and stages an order brings.
#include "core/screens/form_registry.h"
#include "crm/service/project_stages.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

QStringList times(const std::vector<PlannedStage>& stages) {
    QStringList shown;
    for (const PlannedStage& stage : stages)
        shown << stage.start.toString("ddd dd HH:mm") + "-" + stage.stop.toString("HH:mm");
    return shown;
}

TEST(ProjectStages, FallIntoWorkingHours) {
    const QDateTime saturday(QDate(2026, 3, 7), QTime(0, 0));
    const std::vector<StageSource> sources{
        {.formTag = 1, .minutes = 90, .caption = "Fatura"}, {.formTag = 2, .minutes = 90, .caption = "İrsaliye"},
        {.formTag = 3, .minutes = 60, .caption = ""},       {.formTag = 4, .minutes = 60, .caption = "Sipariş"},
        {.formTag = 5, .minutes = 240, .caption = "Stok"},  {.formTag = 6, .minutes = 30, .caption = "Kasa"}};
    QLocale::setDefault(QLocale::c());
    EXPECT_THAT(times(planStages(saturday, sources)),
                ElementsAre("Mon 09 09:00-10:30", "Mon 09 10:30-12:00", "Mon 09 14:30-15:30", "Mon 09 15:30-19:30",
                            "Tue 10 09:00-09:30"));
}

TEST(ProjectStages, AtNoonWaitForTheAfternoon) {
    const std::vector<StageSource> sources{{.formTag = 1, .minutes = 30, .caption = "Fatura"}};
    EXPECT_EQ(planStages(QDateTime(QDate(2026, 3, 9), QTime(12, 0)), sources)[0].start.time(), QTime(13, 30));
}

class ProjectTracking : public CompanyTest {};

TEST_F(ProjectTracking, AnOrderGivesTheStagesOfItsModulesAndTheMeetingsOfItsProgram) {
    insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}});
    insert("DORVMODULS", {{"DORVMODULSID", 1}, {"DORVMODULSNAME", "Finans"}});
    insert("DORVMODULSITEM", {{"DORVMODULSID", 1}, {"ITEMNO", 1}, {"FORMTAG", 101}});
    insert("STOCK", {{"STOCKID", 9},
                     {"STOCKNO", "PRG"},
                     {"STOCKNAME", "Kavrel Program"},
                     {"GROUPCODE", "Program"},
                     {"DORVMODULSID", 1},
                     {"UNITID", 1}});
    insert("ORDERSITEM", {{"RECEIPTID", 77}, {"ITEMNO", 1}, {"STOCKID", 9}, {"QUANTITY", 1}});
    insert("EDUCATION", {{"EDUCATIONID", 1},
                         {"ITEMNO", 1},
                         {"TAGNO", 101},
                         {"EDUCATION", "Fatura"},
                         {"EDUCATIONTIME", 90},
                         {"GROUPCODE", "Satış"}});
    insert("EDUCATION",
           {{"EDUCATIONID", 2}, {"ITEMNO", 2}, {"TAGNO", 203}, {"EDUCATION", "Alış"}, {"EDUCATIONTIME", 60}});
    insert("DORVTPLTANIM", {{"DORVTPLTANIMID", 1}, {"STOCKID", 9}});
    insert("DORVTPLTANIMITEM", {{"DORVTPLTANIMID", 1}, {"ITEMNO", 1}, {"TOPLANTI", "İlk ay"}, {"PERIOD", 30}});

    // The project starts on a Saturday, so its first stage waits for Monday morning.
    QDate saturday = thisYear(3, 7);
    saturday = saturday.addDays((Qt::Saturday - saturday.dayOfWeek() + 7) % 7);
    const QDate monday = saturday.addDays(2);
    mnuMenu().item("mnuTrialSales", "Satış").item("actTrialInvoice", "Satış Faturaları").Tag = 101;
    CardDriver projects = openCard("frmDorvProjeTakip", 7519);
    projects.add();
    EXPECT_EQ(projects["STARTDATE"].AsDateTime().daysTo(projects["STOPDATE"].AsDateTime()), 365);
    projects.enter({{"ACTNO", "120.070"},
                    {"TRANSDATE", saturday.toString("dd.MM.yyyy")},
                    {"STARTDATE", saturday.toString("dd.MM.yyyy")}});
    answer(No).to("Yeniden Yapılandırılacak");
    projects.enter({{"RECEIPTID", "77"}});
    EXPECT_TRUE(projects.rows("grdStages", {"ASAMA"}).isEmpty());
    answer(Yes).to("Yeniden Yapılandırılacak");
    projects.enter({{"RECEIPTID", "78"}});
    answer(Yes).to("Yeniden Yapılandırılacak");
    projects.enter({{"RECEIPTID", "77"}});
    EXPECT_THAT(projects.rows("grdStages", {"ASAMA", "TAGNO"}), ElementsAre("Satış Faturaları|101"));
    EXPECT_EQ(projects.grid("grdStages").column("STATUS").Properties.ValueChecked, Value(2));
    EXPECT_THAT(projects.rows("grdMeetings", {"TOPLANTI", "PLANDATE"}),
                ElementsAre("İlk ay|" + saturday.addDays(30).toString("dd.MM.yyyy")));
    projects.save();
    projects.screenshot("project_tracking");
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(16), STARTDATE, 120), CONVERT(VARCHAR(16), STOPDATE, 120), STATUS "
                     "FROM DORVPRJASAMA"),
                ElementsAre(monday.toString("yyyy-MM-dd") + " 09:00|" + monday.toString("yyyy-MM-dd") + " 10:30|3"));
    EXPECT_EQ(count("DORVPRJTPL", "STATUS = 2 AND DORVPRJTPLID > 0"), 1);

    // The snapshot counts the planned stages and meetings, and the customer's service and training forms.
    insert("DORVSERVICE", {{"DORVSERVICEID", 5}, {"ACTID", 70}, {"TRANSDATE", monday.addDays(1)}});
    insert("DORVSERVICE", {{"DORVSERVICEID", 6}, {"ACTID", 70}, {"TRANSDATE", monday.addDays(2)}});
    insert("DORVSERTRAING", {{"DORVSERVICEID", 5}, {"ITEMNO", 1}});
    projects.click("Proje Fotografı");
    EXPECT_EQ(projects.text("lblStages"), "Aşama Gerçekleşen / Toplam : 1 / 1");
    EXPECT_EQ(projects.text("lblMeetings"), "Toplantı Gerçekleşen / Toplam : 0 / 1");
    EXPECT_EQ(projects.text("lblTrainingForms"), "Düzenlenen Toplam Eğitim Formu : 1");
    EXPECT_EQ(projects.text("lblServiceForms"), "Düzenlenen Toplam Servis Formu : 2");
}

} // namespace
} // namespace kavrel
