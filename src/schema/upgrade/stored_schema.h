#pragma once

#include "platform/sql/connection.h"

/// What a database holds at present.
namespace kavrel::schema {

/// Whether a table, view, routine, trigger, constraint or index has that name.
bool ObjectVarmi(sql::Connection& db, const QString& name);

bool tableExists(sql::Connection& db, const QString& table);

/// Raises when there is no such table.
std::shared_ptr<const sql::TableInfo> storedTable(sql::Connection& db, const QString& table);

/// In any letter case; null when the table has no such column.
const sql::Column* findColumn(const sql::TableInfo& table, const QString& name);

/// Whether the table exists and lacks the column.
bool AlanYok(sql::Connection& db, const QString& table, const QString& column);

/// As a definition writes it: "INT", "NVARCHAR(30)", "DECIMAL(18,2)".
QString typeOf(const sql::Column& column);

/// Whether the server keeps the column's value from the row's other columns, so that no statement writes it.
bool isComputed(const sql::Column& column);

bool isText(sql::DataType type);
bool isNumber(sql::DataType type); ///< BIT is none

struct StoredIndex {
    QString table;
    QString name;
    bool unique = false;
    bool primaryKey = false;
    QStringList columns;
    QStringList descending; ///< those of `columns` that are
    QStringList included;
    QString filter;

    QString createStatement() const;
};

/// The indexes of one table, or without a name those of all.
std::vector<StoredIndex> storedIndexes(sql::Connection& db, const QString& table = {});

/// A name as SQL takes it, whatever it contains.
QString bracketed(const QString& name);

} // namespace kavrel::schema
