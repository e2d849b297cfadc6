#pragma once

#include "platform/ui/forms/forms.h"

/// From a movement (ROOT, ROOTID) to the card or document that made it. Both test the screen's run right.
namespace kavrel {

/// Shows the record modally, with its line `ITEMNO` selected. `IDFIELDS` names the key; the screen's own key stands
/// in when it has no such field.
void KaynakAc(int Root, const QString& IDFIELDS, int IDVALUE, int ITEMNO = 0);

/// The screen on that record, not shown; null when this program has no screen for the kind.
Owned<> GetForm(int Root, const QString& IDFIELDS, int IDVALUE);

} // namespace kavrel
