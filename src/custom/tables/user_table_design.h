#pragma once

#include <QString>

#include <vector>

/// The tables in which user analyses keep data of their own: a data table and a companion parameter table, each
/// rebuilt from its column definitions when the definition is saved.
namespace kavrel::usertables {

struct ColumnDefinition {
    QString name;
    QString type; ///< "NVARCHAR", "VARCHAR", "INT", "FLOAT", "SMALLDATETIME", "BIT", "SMALLINT", "TEXT"
    int size = 0;
    QString caption;
    QString formula;
    QString oldName; ///< as stored; empty for a new column
};

/// The column that ties a row to its analysis; every table has it.
inline constexpr auto analysisColumn = "JeltANALIZID";

QString tableNameOf(int id);

/// Makes `table` anew with an identity column `table` + "ID" and these columns, keeping the values of the columns that
/// survive under their new names. Raises with the message for the user; inside the caller's transaction nothing is
/// changed then.
void rebuildTable(const QString& table, std::vector<ColumnDefinition> columns);

} // namespace kavrel::usertables
