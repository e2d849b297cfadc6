#pragma once

#include "schema/builtin/data_file.h"

namespace kavrel::schema {

/// The rows that the suite ships for a table, under the table's column names and without company and period.
/// Raises for a table that has none. Read once; safe to call from any thread.
const DataRows& builtInRows(const QString& table);

/// The tables that `builtInRows` knows.
QStringList tablesWithBuiltInRows();

} // namespace kavrel::schema
