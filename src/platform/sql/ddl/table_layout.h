#pragma once

#include "platform/sql/catalog/stored_object.h"

/// From a table's definition to its columns in the catalogue and its clauses in PostgreSQL.
namespace kavrel::sql {

/// Appends the definition's columns to `table` and takes over its primary key.
void addColumns(StoredObject& table, const ast::TableDefinition& definition, Environment& environment);

/// The position of a column; raises when there is none.
int requireColumn(const StoredObject& table, const QString& column);

/// Key columns under the names that their table declares.
std::vector<ast::KeyColumn> declaredColumns(const StoredObject& table, std::vector<ast::KeyColumn> columns);

/// One of the columns that `addColumns` has added; without its default unless `withDefault`.
QString columnClause(const StoredObject& table, const ast::ColumnDefinition& definition, Environment& environment,
                     bool withDefault = true);

QString defaultExpression(const ast::Expr& value, const Type& type, Environment& environment);

/// Any constraint but a default, without its name.
QString constraintClause(const StoredObject& table, const ast::Constraint& constraint, Environment& environment);

/// "(A, B)"
QString columnList(const QStringList& names);

/// `DECLARE @name TABLE`: a temporary table that the catalogue does not know.
struct TableVariable {
    /// Declarations with the same `owner`, name and definition share one table, one after the other.
    TableVariable(const QString& owner, const ast::VariableDefinition& declaration, Environment& environment);

    /// A PostgreSQL expression that answers its rows as one text, or NULL when it is empty.
    QString rowsCall() const;

    /// One that creates or empties it, and fills it with such a text.
    QString resetCall(const QString& rows = "NULL") const;

    RelationPtr relation;
    QString definition;
};

} // namespace kavrel::sql
