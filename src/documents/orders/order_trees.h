#pragma once

namespace kavrel {

class DataSet;
class TupMemoryData;

/// A sales-order line's configured product becomes a product tree of the order: a header, its items and their
/// workstation operations, which production then works from.
struct ConfiguredLines {
    DataSet& header; ///< of the order
    DataSet& lines;
    TupMemoryData& rows;  ///< the configuration rows, one for a configured line
    TupMemoryData& items; ///< the configured tree items of those lines
};

/// Writes each configuration row that has configured items, with its tree, within the order's save. Rows with the
/// same shared-tree line share one tree; a tree that a production order uses stays as it is. Raises, and so rolls the
/// save back, when a tree's first item is not the line's stock.
void writeConfiguredTrees(const ConfiguredLines& order);

} // namespace kavrel
