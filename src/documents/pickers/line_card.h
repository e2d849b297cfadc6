#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Gives the line that is being added or edited the card of the source line that it is taken from: its stock, expense
/// card or fixed asset, the last of them that the source names, in the line's generic card columns too; when the source
/// names none, those columns are emptied. A line without an operation becomes a stock line.
void takeOverLineCard(DataSet& line, const DataSet& source);

/// The kind of card of a line taken from a source line: the source's own, or, where it names none, that of the card
/// it names, a stock before a fixed asset before an expense card; a stock line when it names no card.
QString cardKindOf(const DataSet& source);

} // namespace kavrel
