#pragma once

#include "core/screens/dispatcher.h"

namespace kavrel {

/// Makes a dialog under the form code by which its rights and grid layouts are kept.
template <class Dialog, class... Arguments>
Owned<Dialog> makeDialog(int formCode, Component* owner, Arguments&&... arguments) {
    const Override opening(dispatcher().OnExecuteFormTag, formCode);
    return makeForm<Dialog>(owner, std::forward<Arguments>(arguments)...);
}

} // namespace kavrel
