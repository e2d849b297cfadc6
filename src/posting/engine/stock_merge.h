#pragma once

namespace kavrel {

class DataSet;
struct TRootRecord;

/// Makes the prepared rows the document's stock movements.
void mergeStockMovements(const TRootRecord& document, const DataSet& prepared);
/// Adds the prepared rows to the document's stock movements, keeping those stored.
void addStockMovements(const TRootRecord& document, const DataSet& prepared);

} // namespace kavrel
