#pragma once

#include "tests/support/screens/screen_driver.h"

namespace kavrel {

/// Kavrel's main window for the session's user, as large as it is on a screen of 1366 by 768.
Screen openMainWindow();

} // namespace kavrel
