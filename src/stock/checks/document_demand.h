#pragma once

#include "stock/library/line_rows.h"

#include <map>
#include <optional>

/// What a document is about to move, summed by the keys that have balances of their own.
namespace kavrel {

struct BalanceKey {
    int stock = 0, depot = 0, grade = 0, lot = 0;
    auto operator<=>(const BalanceKey&) const = default;
};
using KeyQuantities = std::map<BalanceKey, double>;

/// The side on which a kind of document moves stock; nothing for a kind that moves none.
std::optional<StockSide> stockSideOf(int root);

/// The quantity of a line: that of all its parts, where the lines have QUANTITYSUM.
double lineQuantity(const DataSet& lines, int row);

struct LineGrouping {
    StockSide side;
    QString DepotFieldName = "DEPOTID";
    const DataSet* lots = nullptr;
    /// Each side must have lot rows of its own. Otherwise a line without any of this side uses those of the other.
    bool NotLotTrans = false;
    /// Lines that it names were moved by their dispatch.
    const DataSet* dispatchLinks = nullptr;
};
/// The lines' quantities by key, or the text that tells the first line whose lots do not add up to it.
struct GroupedLines {
    KeyQuantities totals;
    QString lotMismatch; ///< when not empty, the lines after that one were not grouped
};
GroupedLines groupDocumentLines(const DataSet& lines, const LineGrouping& grouping);
/// Nothing, after a warning, when the lots of a line do not add up to it.
std::optional<KeyQuantities> StokMiktarKontrolDetayTabloGrupla(const DataSet& lines, const LineGrouping& grouping);

} // namespace kavrel
