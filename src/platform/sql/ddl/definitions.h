#pragma once

#include "platform/sql/catalog/catalog.h"

/// The statements that change the schema. Each belongs inside `Catalog::change`.
namespace kavrel::sql {

// tables.cpp
StoredObject createTable(Catalog& catalog, const ast::CreateTable& statement);
void applyDefinition(Catalog& catalog, const ast::AlterTable& statement);
void applyDefinition(Catalog& catalog, const ast::Truncate& statement);

// indexes.cpp
void applyDefinition(Catalog& catalog, const ast::CreateIndex& statement);
void applyDefinition(Catalog& catalog, const ast::DropIndex& statement);
void applyDefinition(Catalog& catalog, const ast::AlterIndex& statement);
void applyDefinition(Catalog& catalog, const ast::UpdateStatistics& statement);

// modules.cpp: whatever is kept as its source
void defineModule(Catalog& catalog, const ast::Statement& statement, const QString& source);
void applyDefinition(Catalog& catalog, const ast::SwitchTriggers& statement);

/// Compiles the views, functions and triggers again that name `key`, after it came, went or changed.
void refreshDependants(Catalog& catalog, const QString& key);

// objects.cpp
void applyDefinition(Catalog& catalog, const ast::Drop& statement);
void dropObject(Catalog& catalog, const StoredObject& object);

/// sp_rename. `kind` is COLUMN, INDEX, OBJECT or empty.
void renameObject(Catalog& catalog, const QString& name, const QString& newName, const QString& kind);

/// The key for an object to be created; raises when the name is taken or not possible.
QString unusedKey(Catalog& catalog, const ast::ObjectName& name);

/// Raises error `number` when there is no such table.
StoredObject requireTable(Catalog& catalog, const ast::ObjectName& name, int number = 1088);

/// A constraint or index of `table`, not yet stored. A constraint's name is unique in the database, unless its
/// table is temporary; an index's only within its table.
StoredObject newMember(Catalog& catalog, const StoredObject& table, ObjectType type, const QString& name);

/// The lowest free number among a table's indexes; the clustered one has a number of its own.
int nextIndexNumber(const std::vector<StoredObject>& members, bool clustered);

/// Lets the index builds of the transaction that changes the schema sort in memory, as the server's default does not
/// allow for the rows of a large table.
void allowIndexBuildsMemory(Catalog& catalog);

/// The member of that name, or null.
const StoredObject* memberNamed(const std::vector<StoredObject>& members, const QString& name);

} // namespace kavrel::sql
