#pragma once

#include "platform/ui/controls/menu.h"
#include "platform/ui/forms/forms.h"

namespace kavrel {

/// What differs between the main windows of the programs.
struct MainWindowSetup {
    /// Adds the program's entries to the empty main menu (see menu_library.h); Kavrel's modules when not given.
    std::function<void(MenuItem&)> fillMenu;
    /// Logs the next user on; showLogin when not given.
    std::function<bool()> logOn;
};

/// The window in which screens open as tabs. It serves the ports `mainWindow` and `statusDisplay` for as long as it
/// lives, and gets its menu from the next LoadUserMenuLayout(). Without a company in the session it shows none.
Owned<> makeMainWindow(MainWindowSetup setup = {});

} // namespace kavrel
