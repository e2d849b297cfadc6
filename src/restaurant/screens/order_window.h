#pragma once

#include "platform/ui/forms/forms.h"

namespace kavrel::restaurant {

/// The program's main window, "Sipariş Al", filling the touch screen without a frame.
Owned<> makeOrderWindow();

} // namespace kavrel::restaurant
