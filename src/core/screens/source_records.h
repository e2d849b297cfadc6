#pragma once

#include "platform/ui/forms/forms.h"

/// From a movement (ROOT, ROOTID) to the card or document that made it. Both test the screen's run right.
namespace kavrel {

/// Shows the record modally, with its line `ITEMNO` selected. `IDFIELDS` names the key; the screen's own key stands
/// in when it has no such field.
void KaynakAc(int Root, const QString& IDFIELDS, int IDVALUE, int ITEMNO = 0);

/// The document of a kind by its RECEIPTID, as a report's "KaynakAc" opens it.
void OpenSourceDocument(int root, int id);
/// The same by another key field; an empty one is RECEIPTID.
void OpenSourceDocumentBy(int root, int id, const QString& keyField);

/// The screen on that record, not shown; null when this program has no screen for the kind.
Owned<> GetForm(int Root, const QString& IDFIELDS, int IDVALUE);

} // namespace kavrel
