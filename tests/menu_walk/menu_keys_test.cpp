// Keys of the main menu that work from any screen inside the main window.
#include "core/screens/form_registry.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/forms/forms.h"
#include "shell/menu/menu_library.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

class MenuKeys : public TradingTest {
protected:
    static bool calendarShows() {
        const Form* calendar = findForm("TfrmJeltScheduler");
        return calendar && calendar->Showing();
    }
    static void closeCalendar() {
        Screen(*findForm("TfrmJeltScheduler")).close();
        ASSERT_FALSE(calendarShows());
    }
    static Screen openWeighbridge() {
        guarded([] { ExecuteMenu(*mnuMenu().find("actfrmKantarTakip_")); });
        settleEvents();
        return Screen(*findForm("TfrmKantarTakip"));
    }
};

TEST_F(MenuKeys, F12OpensTheWorkCalendarButTheWeighbridgeRegisterKeepsItForItsSecondDispatch) {
    Screen window = openMainWindow();
    window.press("F12");
    ASSERT_TRUE(calendarShows());
    closeCalendar();

    // A ticket being entered leaves F12 to the window around it, which has lent the key.
    Screen tickets = openWeighbridge();
    tickets.click("BTNYeni").press("F12");
    EXPECT_FALSE(calendarShows());

    // A second register gives the key back, as taking it from the calendar and giving it back is one step.
    {
        const Owned<> second = makeForm("TfrmKantarTakip");
        tickets.press("F12");
        EXPECT_TRUE(calendarShows());
        closeCalendar();
    }
    tickets.press("F12");
    EXPECT_FALSE(calendarShows());

    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    tickets.click("BTNVazgec").close();
    settleEvents();
    window.press("F12");
    EXPECT_TRUE(calendarShows()) << "the closed register gave F12 back";
}

} // namespace
} // namespace kavrel
