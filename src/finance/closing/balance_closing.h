#pragma once

namespace kavrel {

/// Matches the open debits of a current account with its open credits. With `VAuto` that happens unseen, the oldest
/// first; otherwise the user does it in a window, which also lists what the document `VRoot`, `VRootId` has closed.
void BakiyeKapat(int VRoot, int VRootId, int VActId, bool VAuto);

/// Warns and aborts unless the user may open that window from a document.
void requireBalanceClosingRight();

} // namespace kavrel
