// A service visit completed with its trainings, reports and tasks, beside the customer's agreement.
#include "core/screens/form_registry.h"
#include "forms/cards/card_form.h"
#include "platform/ui/controls/menu.h"
#include "tests/support/cards/card_driver.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class ServiceEntries : public CompanyTest {};

TEST_F(ServiceEntries, PutTheTimesOnTheServiceDateAndKeepWhatWasDone) {
    insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}});
    insert("DORVSERVICE", {{"DORVSERVICEID", 8},
                           {"ACTID", 70},
                           {"TRANSDATE", thisYear(3, 4)},
                           {"ROOT", 7529},
                           {"STARTTIME", QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
                           {"FINISHTIME", QDateTime(QDate(2026, 1, 1), QTime(11, 30))}});
    CardDriver entries = openCard("frmDorvServisNew", 7514);
    entries.goTo("DORVSERVICEID", 8).change();
    EXPECT_EQ(entries["REALTIMETOTAL"].AsInteger(), 0);
    EXPECT_EQ(entries["REMTIMETOTAL"].AsInteger(), 0);
    EXPECT_TRUE(entries["AGREEMENTTYPE"].IsNull());
    entries.addRow("grdTrainings", {{"MODUL", "Fatura"}, {"DURATION", "45"}})
        .addRow("grdReports", {{"DESCRIPTION", "Mizan"}, {"FILENAME", "mizan.fr3"}})
        .addRow("grdReports", {{"DESCRIPTION", "Mizan"}, {"FILENAME", "mizan2.fr3"}})
        .addRow("grdCustomerTasks", {{"DESCRIPTION", "Yedek alınacak"}, {"TASKSTATUS", "Bekliyor"}})
        .save();
    entries.screenshot("service_entry");
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(16), STARTTIME, 120), CONVERT(VARCHAR(16), FINISHTIME, 120), "
                     "DORVSERVICENO FROM DORVSERVICE"),
                ElementsAre(thisYear(3, 4).toString("yyyy-MM-dd") + " 10:00|" + thisYear(3, 4).toString("yyyy-MM-dd") +
                            " 11:30|8"));
    EXPECT_THAT(rows("SELECT DORVSERVICEID, ITEMNO, FILENAME FROM DORVSERREPORT ORDER BY ITEMNO"),
                ElementsAre("8|1|mizan.fr3", "8|2|mizan2.fr3"));
    EXPECT_EQ(count("DORVSERTRAING", "DORVSERVICEID = 8 AND DURATION = 45"), 1);
    EXPECT_EQ(count("DORVSERCUSTTASK", "DORVSERVICEID = 8 AND TASKSTATUS = 1"), 1);
}

TEST_F(ServiceEntries, OfferTheFunctionsOfTheServiceMenusAsModules) {
    // The main menu's entries as the program names them; their captions are the program's own.
    const auto entry = [](MenuItem& menu, const QString& name, const QString& caption, int code) {
        menu.item(name, caption).Tag = code;
    };
    MenuItem& crm = mnuMenu().item("mnuMusteriIliskileriYon", "Müşteri İlişkileri Yön.");
    entry(crm, "actModules7525", "Arıza Kaydı", 7525);
    entry(crm, "actModulesSeparator", "-", 7530);
    entry(crm, "actModulesNone", "Rapor Tanımları", 0);
    entry(crm, "actModulesHigh", "Dış Ekran", 10001);
    MenuItem& restaurant = mnuMenu().item("mnuRestaurantTakip", "Restaurant Takip");
    entry(restaurant, "actModules4151", "Masalar", 4151);
    MenuItem& general = mnuMenu().item("mnuGenel", "Genel");
    entry(general, "actModules50", "Cari Kartları", 50);
    const auto leaveTheMenuAsItWas = qScopeGuard([&] {
        for (MenuItem* menu : {&crm, &restaurant, &general})
            menu->Clear();
    });
    CardDriver entries = openCard("frmDorvServisNew", 7514);
    QStringList offered;
    for (const ChoiceItem& module : entries.card().get<TupTextEdit>("edtTAGNO3").Properties.Items())
        offered << module.description;
    EXPECT_THAT(offered, AllOf(Contains("CRM - Arıza Kaydı"), Contains("Restourant - Masalar"),
                               Not(Contains("CRM - -")), Not(Contains("CRM - Rapor Tanımları")),
                               Not(Contains("CRM - Dış Ekran")), Not(Contains("Genel - Cari Kartları"))));
}

} // namespace
} // namespace kavrel
