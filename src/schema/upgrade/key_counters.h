#pragma once

#include "platform/sql/connection.h"
#include "schema/tables/table_definition.h"

namespace kavrel::schema {

/// Drawing a key reads the column's highest value over all companies. This index keeps that from reading the whole
/// table; there is none for a table without a drawn key, or whose key already leads an index.
std::optional<IndexDefinition> keyCounterIndex(const TableDefinition& table);

/// Sets the counter of each table that has a single whole-number key to one above its highest key.
void refreshKeyCounters(sql::Connection& db);

} // namespace kavrel::schema
