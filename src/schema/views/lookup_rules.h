#pragma once

#include "platform/sql/connection.h"

namespace kavrel::schema {

struct ViewColumn {
    QString name;
    QString expression; ///< empty for a column of the table itself
};

/// The columns of a table, with the readable ones that lookup_columns.rules puts beside them.
std::vector<ViewColumn> columnsWithLookups(const sql::TableInfo& table);

/// The columns that the lookup functions of another table give for a key of `table`.
std::vector<ViewColumn> lookupColumns(const sql::TableInfo& table, const QString& lookupTable, const QString& keys,
                                      const QStringList& columns, const QString& namePattern = "*");

} // namespace kavrel::schema
