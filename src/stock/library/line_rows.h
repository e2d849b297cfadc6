#pragma once

#include "platform/data/memory_data.h"

/// The lot rows and serial rows that a document keeps in memory beside its lines. A row names its line in
/// ROOTRECEIPTITEMNO and its side in ENTRYEXIT.
namespace kavrel {

enum class StockSide { Entry = 1, Exit = 2 };

/// The fields of a document's `tmpStockLots`: `add<TupMemoryData>("tmpStockLots").with(lotRowFields())`.
std::vector<FieldDef> lotRowFields();
/// The fields of its `tmpStockSeries`.
std::vector<FieldDef> serialRowFields();

/// A field of the row at a position; null when the dataset has no such field.
const Value& valueIn(const DataSet& data, int row, QAnyStringView fieldName);

/// The positions of a line's rows of one side; nothing moves.
std::vector<int> rowsOfLine(const DataSet& rows, int itemNo, StockSide side);
/// The sum of a field over them.
double sumOfLine(const DataSet& rows, int itemNo, StockSide side, const QString& fieldName = "QUANTITY");
void deleteRowsOfLine(DataSet& rows, int itemNo, StockSide side);

} // namespace kavrel
