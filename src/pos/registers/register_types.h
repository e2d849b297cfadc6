#pragma once

#include "platform/ui/edits/editor.h"

namespace kavrel::pos {

/// The kinds of store register, by the code that YAZARKASATIPI stores, in the order of the type list.
const ChoiceItems& posTypeItems();

} // namespace kavrel::pos
