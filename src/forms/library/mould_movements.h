#pragma once

/// The status of a mould's line follows the offers, orders and dispatches that are made for it.
namespace kavrel {

class DataSet;

/// Whether the chain of a link row begins at a mould's line.
bool isMouldLink(const DataSet& link);

/// Records the link row's document as the line's newest movement. A line without any movement is left alone.
void KalipTransAt(const DataSet& BaslikDosya, const DataSet& TransTable);

/// Removes the document's movement, and gives the line the status and grades of the one before it.
void KalipTransGeri(int Root, int RootId, int PMouldsId, int PMouldsItemNo);

} // namespace kavrel
