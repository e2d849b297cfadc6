#pragma once

#include "core/settings/ini_file.h"
#include "platform/ui/controls/menu.h"

namespace kavrel {

/// Lets the user rename and hide the bar's items. True when he saved or reset his layout file.
bool designMenuBar(const MenuItem& menu, const IniFile& layout);

} // namespace kavrel
