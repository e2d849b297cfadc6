#pragma once

#include "platform/ui/forms/forms.h"

namespace kavrel::schema {

/// The main window of Kaydex, on the open connection.
Owned<> makeManagerWindow();

} // namespace kavrel::schema
