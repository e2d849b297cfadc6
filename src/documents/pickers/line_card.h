#pragma once

namespace kavrel {

class DataSet;

/// Gives the line that is being added or edited the card of the source line that it is taken from: its stock, expense
/// card or fixed asset, the last of them that the source names, in the line's generic card columns too; when the source
/// names none, those columns are emptied. A line without an operation becomes a stock line.
void takeOverLineCard(DataSet& line, const DataSet& source);

} // namespace kavrel
