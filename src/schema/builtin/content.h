#pragma once

#include "schema/builtin/data_file.h"

namespace kavrel::schema {

/// The rows that the suite ships for a table, under the table's column names and without company and period.
/// Raises for a table that has none. Read once; safe to call from any thread.
const DataRows& builtInRows(const QString& table);

/// The tables that `builtInRows` knows.
QStringList tablesWithBuiltInRows();

/// The Turkish name of a table in the report views ("FATURABASLIK" for INVOICE); its own name when it has none.
QString tableShortName(const QString& table);

/// The same for a column ("SIRKETID" for COMPANYID). No two columns share one.
QString columnShortName(const QString& column);

} // namespace kavrel::schema
