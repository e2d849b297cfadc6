#pragma once

#include "platform/sql/connection.h"
#include "schema/builtin/data_file.h"

namespace kavrel::schema {

/// The text of a cell as a value of its column; an empty one is null unless the column holds text.
/// Raises for a column that the table lacks and for a text that does not fit.
Value cellValue(const QString& table, const QString& column, const QString& text);

/// Inserts rows, each with the cells of `shared` added.
void insertDataRows(sql::Connection& db, const QString& table, const DataRows& rows, const DataRow& shared = {});

} // namespace kavrel::schema
