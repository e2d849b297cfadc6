#pragma once

#include "tests/support/screens/screen_driver.h"

namespace kavrel::restaurant {

/// Looks at a window of the restaurant on the touch screens of 1024 by 768 and of 1366 by 768, keeping a screenshot
/// NAME_1024 and NAME_1366: a window that fills the screen takes its size, a dialog must fit inside it, and nothing
/// that it shows may be cut off or too small for a finger.
void expectFitsTouchScreens(Screen& screen, const QString& name);

} // namespace kavrel::restaurant
