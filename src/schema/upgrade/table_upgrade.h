#pragma once

#include "platform/sql/connection.h"
#include "schema/tables/table_definition.h"

namespace kavrel::schema {

/// Whether the stored table lacks a column of the definition, or has it with another type or size.
bool TableDefinitionDiffers(const sql::TableInfo& stored, const TableDefinition& table);

/// Creates a missing table, and rebuilds a changed one with its rows, indexes and triggers; answers whether it did.
/// `Gelismis` rebuilds an unchanged table too, and drops the columns that the definition lacks.
/// Raises, naming the table, when a value would be lost. The caller holds the transaction.
bool DosyaGuncelle(sql::Connection& db, const TableDefinition& table, bool Gelismis = false);

/// Creates those of the table's indexes whose names are not among `existing`; answers how many.
int addMissingIndexes(sql::Connection& db, const TableDefinition& table, const QSet<QString>& existing);

/// Enters the tables into GLBTABLEDESC, or brings their rows up to date. A short name stays.
void UpdateTableDescription(sql::Connection& db, const std::vector<const TableDefinition*>& tables);

} // namespace kavrel::schema
