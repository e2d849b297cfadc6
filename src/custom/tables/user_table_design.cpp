#include "custom/tables/user_table_design.h"

#include "core/screens/rights.h"
#include "platform/data/database.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel::usertables {
namespace {

/// Letters, digits and "_", not beginning with a digit: nothing else can reach the statements.
QString checked(const QString& name) {
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(R"([A-Za-z_][A-Za-z0-9_]*)"));
    if (!plain.match(name).hasMatch())
        throw Error("Geçersiz alan adı: " + name);
    return name;
}

QString columnLine(const ColumnDefinition& column) {
    const QString type = column.type.trimmed().toUpper();
    if (type.isEmpty())
        throw Error(column.name + "-Alan Tipi Boş Olamaz.");
    static const QStringList known{"NVARCHAR", "VARCHAR", "INT", "FLOAT", "SMALLDATETIME", "BIT", "SMALLINT", "TEXT"};
    if (!known.contains(type))
        throw Error(column.name + "-Alan Tipi Boş Olamaz.");
    if (type == "NVARCHAR" || type == "VARCHAR") {
        if (column.size <= 0)
            throw Error(column.name + "-Uzunluk Girmek Zorundasınız.");
        return "[" + checked(column.name) + "] " + type + QString("(%1)").arg(column.size) + " NULL";
    }
    return "[" + checked(column.name) + "] " + type + " NULL";
}

} // namespace

QString tableNameOf(int id) { return QString("USR_ANALIZ_%1").arg(id); }

void rebuildTable(const QString& table, std::vector<ColumnDefinition> columns) {
    checked(table);
    std::erase_if(columns, [](const ColumnDefinition& column) { return column.name.trimmed().isEmpty(); });
    const QString building = "TMP" + table;
    if (DBObjectExists(building))
        db().execute("DROP TABLE [" + building + "]");
    QStringList lines{"[" + table + "ID] INT NOT NULL IDENTITY (1, 1)"};
    for (const ColumnDefinition& column : columns)
        lines << columnLine(column);
    db().execute("CREATE TABLE [" + building + "] (" + lines.join(",\n") + ")");
    if (DBObjectExists(table)) {
        QStringList from, to;
        for (const ColumnDefinition& column : columns) {
            if (!column.oldName.isEmpty()) {
                from << "[" + checked(column.oldName) + "]";
                to << "[" + checked(column.name) + "]";
            }
        }
        if (!from.isEmpty())
            db().execute("INSERT INTO [" + building + "] (" + to.join(",") + ") SELECT " + from.join(",") + " FROM [" +
                         table + "]");
        db().execute("DROP TABLE [" + table + "]");
    }
    db().execute("EXECUTE sp_rename :FROM, :TO, 'OBJECT'", building, table);
    db().execute("ALTER TABLE [" + table + "] ADD CONSTRAINT [PK_" + table + "] PRIMARY KEY CLUSTERED ([" + table +
                 "ID])");
}

} // namespace kavrel::usertables
