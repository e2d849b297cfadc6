#pragma once

#include <QString>

/// The kind of card of a document's line (ACTIONCODE): "STOCK", "EXPREV" or "FIXTURE".
namespace kavrel {

class DataSet;

/// The kind of card of the line in the row: the one that it names, else that of the card that it gives, as its screen
/// starts every new line as a stock's and takes the kind of an income, expense or asset card chosen on it: its stock's
/// where it gives one, else its income or expense card's, else its asset's, else a stock's.
QString cardKindOfLine(const DataSet& lines, int row);

} // namespace kavrel
