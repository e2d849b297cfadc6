#pragma once

/// The shelf movements (STOREHOUSETRANS) that hang on a document of the current company.
namespace kavrel {

/// Whether the document has made any.
bool RafGirisiVarmi(int root, int rootID);
/// Whether one of those takes something off a shelf.
bool RafCikisiVarmi(int root, int rootID);
/// Whether goods of the document have been put on shelves since.
bool RafYerlestirVarmi(int TRoot, int TRootID);

/// Both delete the movements that the document has made.
void RafGirisSil(int root, int rootID);
void RafHareketSil(int root, int rootID);

} // namespace kavrel
