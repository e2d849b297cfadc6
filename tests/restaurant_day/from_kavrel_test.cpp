// Kavrel's restaurant menu opens the touch screen's table map and the day's call log.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "platform/ui/controls/menu.h"
#include "shell/menu/menu_library.h"
#include "tests/support/company/company_test.h"
#include "tests/support/shell/main_window_driver.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

struct RestaurantFromKavrel : CompanyTest {
    RestaurantFromKavrel() {
        insert("ACT", {{"ACTID", 601}, {"ACTNO", "B1"}, {"ACTNAME", "B1"}, {"SPECCODE4", "MASA"}});
        insert("ACT", {{"ACTID", 602}, {"ACTNO", "B2"}, {"ACTNAME", "B2"}, {"SPECCODE4", "MASA"}});
    }

    /// Opens the screen of a menu entry as a click on it does.
    static Screen fromMenu(const QString& entryName) {
        const MenuItem* entry = mnuMenu().find(entryName);
        EXPECT_TRUE(entry && entry->Enabled) << entryName.toStdString();
        if (!entry)
            return Screen(*dispatcher().lastOpened);
        ExecuteMenu(*entry);
        return Screen(*dispatcher().lastOpened);
    }

    Screen window = openMainWindow();
};

TEST_F(RestaurantFromKavrel, TheOrderEntryAndTheCallLogOpenFromTheMenu) {
    Screen map = fromMenu("actfrmRestSiparis");
    EXPECT_EQ(map.text("XpnlACT601"), "B1");
    EXPECT_EQ(map.text("XpnlACT602"), "B2");
    map.screenshot("kavrel_restaurant_orders");

    insert("RESTCALLLOG", {{"UNIID", 1},
                           {"COMPANYID", session().CompanyId},
                           {"DEVICEID", "1"},
                           {"LINE", "1"},
                           {"PHONENUMBER", "05321234567"},
                           {"DATETIME", "31.12.2026 12:05"},
                           {"INSERTDATE", QDate::currentDate()}});
    Screen log = fromMenu("actfrmResLogKayitlar");
    EXPECT_THAT(log.rows("grdLog", {"PHONENUMBER", "DATETIME"}), ElementsAre("05321234567|31.12.2026 12:05"));
    log.screenshot("kavrel_restaurant_call_log");
}

} // namespace
} // namespace kavrel
