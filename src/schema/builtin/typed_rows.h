#pragma once

#include "schema/builtin/data_file.h"
#include "schema/system_data/rowset_file.h"

namespace kavrel::schema {

/// The rows as values of the table's columns, each with the cells of `shared` added. An empty cell is null unless
/// its column holds text. Raises for a column that the table lacks and for a text that does not fit.
Rowset typedRows(const QString& table, const DataRows& rows, const DataRow& shared = {});

} // namespace kavrel::schema
