#pragma once

#include "platform/sql/connection.h"

namespace kavrel::schema {

/// A lookup that reads the one row of another table that the primary key of that table fixes.
struct RowRead {
    QString table;
    QString conditions; ///< on that row, which `{row}` stands for
    QString value;      ///< over `{row}`, converted to the type of the lookup function
    bool operator==(const RowRead&) const = default;
};

struct ViewColumn {
    QString name;
    QString expression; ///< empty for a column of the table itself
    /// Of a lookup whose function reads one row by its primary key, that row; a view reads it once for all such
    /// lookups of the row. `expression` gives the same value by itself.
    std::optional<RowRead> row;
};

/// The columns of a table, with the readable ones that lookup_columns.rules puts beside them.
std::vector<ViewColumn> columnsWithLookups(const sql::TableInfo& table);

/// The columns that the lookup functions of another table give for a key of `table`.
std::vector<ViewColumn> lookupColumns(const sql::TableInfo& table, const QString& lookupTable, const QString& keys,
                                      const QStringList& columns, const QString& namePattern = "*");

} // namespace kavrel::schema
