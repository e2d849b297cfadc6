#pragma once

#include "platform/ui/edits/editor.h"

namespace kavrel {

/// What the picker button of an editor does: lets the user pick a record or a special code, and stores it.
/// Several records picked with quantities become one line each.
void openPicker(Editor& editor);

} // namespace kavrel
