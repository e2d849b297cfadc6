#pragma once

#include "posting/engine/movement_set.h"

#include <map>

namespace kavrel {

struct TRootRecord;

/// The prepared rows on their way to be the document's stock movements: a stored movement that stays keeps its
/// number, and the books are locked.
class StockMerge {
public:
    StockMerge(const TRootRecord& document, const DataSet& prepared);

    /// Those that keep no stored number are numbered by `write`, or before it by the caller.
    MovementSet movements;
    /// Replaces the stored movements with these; `withNextStatement`, they go with the next statement
    /// (`insertWithNextStatement`).
    void write(bool withNextStatement = false);

private:
    const TRootRecord& document;
    bool replacesStored = false;
};

/// Makes the prepared rows the document's stock movements.
void mergeStockMovements(const TRootRecord& document, const DataSet& prepared);
/// Adds the prepared rows to the document's stock movements, keeping those stored.
void addStockMovements(const TRootRecord& document, const DataSet& prepared);

} // namespace kavrel
