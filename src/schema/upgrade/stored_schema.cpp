#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {

using sql::DataType;

bool ObjectVarmi(sql::Connection& db, const QString& name) {
    return !db.scalar("SELECT OBJECT_ID(:NAME)", name).isNull() ||
           !db.scalar("SELECT name FROM sys.indexes WHERE name = :NAME", name).isNull();
}

bool tableExists(sql::Connection& db, const QString& table) { return db.tableInfo(table) != nullptr; }

std::shared_ptr<const sql::TableInfo> storedTable(sql::Connection& db, const QString& table) {
    auto stored = db.tableInfo(table);
    if (!stored)
        throw Error(table + " tablosu veritabanında yok.");
    return stored;
}

const sql::Column* findColumn(const sql::TableInfo& table, const QString& name) {
    const auto found = std::ranges::find_if(
        table.columns, [&](const sql::Column& column) { return column.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == table.columns.end() ? nullptr : &*found;
}

bool AlanYok(sql::Connection& db, const QString& table, const QString& column) {
    const auto stored = db.tableInfo(table);
    return stored && !findColumn(*stored, column);
}

QString typeOf(const sql::Column& column) {
    static const QHash<DataType, QString> patterns{
        {DataType::Bit, "BIT"},
        {DataType::TinyInt, "TINYINT"},
        {DataType::SmallInt, "SMALLINT"},
        {DataType::Int, "INT"},
        {DataType::BigInt, "BIGINT"},
        {DataType::Decimal, "DECIMAL(size,scale)"},
        {DataType::Money, "MONEY"},
        {DataType::Real, "REAL"},
        {DataType::Float, "FLOAT"},
        {DataType::Char, "CHAR(size)"},
        {DataType::VarChar, "VARCHAR(size)"},
        {DataType::NChar, "NCHAR(size)"},
        {DataType::NVarChar, "NVARCHAR(size)"},
        {DataType::Text, "TEXT"},
        {DataType::NText, "NTEXT"},
        {DataType::Date, "DATE"},
        {DataType::Time, "TIME"},
        {DataType::SmallDateTime, "SMALLDATETIME"},
        {DataType::DateTime, "DATETIME"},
        {DataType::Binary, "BINARY(size)"},
        {DataType::VarBinary, "VARBINARY(size)"},
        {DataType::Image, "IMAGE"},
        {DataType::UniqueIdentifier, "UNIQUEIDENTIFIER"},
    };
    return patterns.value(column.type)
        .replace("size", column.size > 0 ? QString::number(column.size) : "MAX")
        .replace("scale", QString::number(column.scale));
}

bool isComputed(const sql::Column& column) { return column.baseTable.isEmpty(); }

bool isText(DataType type) { return type >= DataType::Char && type <= DataType::NText; }
bool isNumber(DataType type) { return type >= DataType::TinyInt && type <= DataType::Float; }

QString StoredIndex::createStatement() const {
    QStringList keys, extras;
    for (const QString& column : columns)
        keys << bracketed(column) + (descending.contains(column) ? " DESC" : "");
    std::ranges::transform(included, std::back_inserter(extras), bracketed);

    QString text = QString("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(unique ? "UNIQUE " : "", bracketed(name), bracketed(table), keys.join(", "));
    if (!extras.isEmpty())
        text += " INCLUDE (" + extras.join(", ") + ')';
    return filter.isEmpty() ? text : text + " WHERE " + filter;
}

std::vector<StoredIndex> storedIndexes(sql::Connection& db, const QString& table) {
    enum { Table, Index, Unique, PrimaryKey, Filter, Column, Descending, Included };
    const auto found = db.select(R"(
        SELECT t.name, i.name, i.is_unique, i.is_primary_key, i.filter_definition, c.name, k.is_descending_key, k.is_included_column
        FROM sys.tables t
        JOIN sys.indexes i ON i.object_id = t.object_id
        JOIN sys.index_columns k ON k.object_id = i.object_id AND k.index_id = i.index_id
        JOIN sys.columns c ON c.object_id = k.object_id AND c.column_id = k.column_id
        WHERE :TABLE = '' OR t.name = :TABLE
        ORDER BY t.object_id, i.index_id, k.key_ordinal, k.index_column_id)",
                                 table.isEmpty() ? QString("") : table);

    std::vector<StoredIndex> indexes;
    for (const Values& row : found.rows) {
        if (indexes.empty() || indexes.back().table != row[Table].toString() ||
            indexes.back().name != row[Index].toString()) {
            indexes.push_back({row[Table].toString(),
                               row[Index].toString(),
                               row[Unique].toBool(),
                               row[PrimaryKey].toBool(),
                               {},
                               {},
                               {},
                               row[Filter].toString()});
        }
        StoredIndex& index = indexes.back();
        (row[Included].toBool() ? index.included : index.columns) << row[Column].toString();
        if (row[Descending].toBool())
            index.descending << row[Column].toString();
    }
    return indexes;
}

QString bracketed(const QString& name) { return '[' + QString(name).replace(']', "]]") + ']'; }

} // namespace kavrel::schema
