#pragma once

#include "schema/tables/table_definition.h"

namespace kavrel::schema {

/// A column as CREATE TABLE and ALTER TABLE ... ADD declare it: "[STATUS] SMALLINT NOT NULL DEFAULT 0".
QString columnDeclaration(const ColumnDefinition& column);

/// CREATE TABLE with the key constraint "PK_" + table, without the indexes.
QString createTableStatement(const TableDefinition& table);

QString createIndexStatement(const TableDefinition& table, const IndexDefinition& index);

/// The table and its indexes as one batch.
QString tableScript(const TableDefinition& table);

/// "GET" + table + column.
QString lookupFunctionName(const TableDefinition& table, const LookupDefinition& lookup);

/// The columns that select a lookup's row; each is a parameter of its function, in this order.
QStringList lookupParameters(const TableDefinition& table, const LookupDefinition& lookup);

/// The type that a lookup function returns.
QString lookupResultType(const TableDefinition& table, const LookupDefinition& lookup);

/// The whole "CREATE FUNCTION ..." text of a lookup function.
QString lookupFunctionScript(const TableDefinition& table, const LookupDefinition& lookup);

} // namespace kavrel::schema
