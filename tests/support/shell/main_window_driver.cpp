#include "tests/support/shell/main_window_driver.h"

#include "core/screens/form_registry.h"
#include "shell/main_window/main_window.h"

namespace kavrel {

Screen openMainWindow() {
    Form& window = keepUntilClosed(makeMainWindow());
    window.WindowSize = {1366, 736};
    LoadUserMenuLayout();
    window.Show();
    settleEvents();
    return window;
}

} // namespace kavrel
