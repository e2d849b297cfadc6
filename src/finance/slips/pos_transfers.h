#pragma once

/// Card collections wait on a POS account until the POS closing moves them on with a bank transfer slip.
namespace kavrel {

/// Warns and aborts when a bank movement of the document has been moved on.
void refuseWhenTransferred(int root, int rootId);

/// Returns the collections that this transfer slip has moved on to those that wait.
void releaseTransferredCollections(int root, int rootId);

} // namespace kavrel
