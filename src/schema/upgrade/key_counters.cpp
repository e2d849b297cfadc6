#include "schema/upgrade/key_counters.h"

#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

bool isCounted(const QString& column, const QString& type) {
    return (type == "INT" || type == "SMALLINT") && column != "COMPANYID" && column != "CPERIODID";
}

/// The counted columns in the unique indexes of each table.
QMap<QString, QSet<QString>> countedColumns(sql::Connection& db) {
    QMap<QString, QSet<QString>> counted;
    for (const StoredIndex& index : storedIndexes(db)) {
        if (!index.unique)
            continue;
        const auto table = storedTable(db, index.table);
        for (const QString& column : index.columns) {
            if (isCounted(column, typeOf(*findColumn(*table, column))))
                counted[index.table] << column;
        }
    }
    return counted;
}

} // namespace

std::optional<IndexDefinition> keyCounterIndex(const TableDefinition& table) {
    QStringList keys = table.primaryKey;
    keys.removeAll("COMPANYID");
    keys.removeAll("CPERIODID");
    if (keys.size() != 1 || keys == table.primaryKey)
        return {};
    const ColumnDefinition& key = *table.column(keys[0]);
    const auto leads = [&](const IndexDefinition& index) { return index.columns[0] == key.name; };
    if (key.identity || key.typeName != "INT" || table.primaryKey[0] == key.name ||
        std::ranges::any_of(table.indexes, leads))
        return {};
    return IndexDefinition{"IX_" + table.name + "_KEY", keys, {}, false};
}

void refreshKeyCounters(sql::Connection& db) {
    QHash<QString, Value> counters;
    const auto stored = db.select("SELECT TABLENAME + '.' + FIELDNAME, MAXVALUE FROM FIELDMAXVALUE");
    for (const Values& row : stored.rows)
        counters.insert(row[0].toString().toUpper(), row[1]);

    std::vector<Values> missing;
    const auto counted = countedColumns(db);
    for (const auto& [table, columns] : counted.asKeyValueRange()) {
        if (columns.size() != 1)
            continue;
        const QString column = *columns.begin();
        const qint64 next = db.scalar("SELECT MAX(" + bracketed(column) + ") FROM " + bracketed(table)).toInt64() + 1;
        if (next > std::numeric_limits<qint32>::max())
            continue;
        const auto counter = counters.constFind((table + '.' + column).toUpper());
        if (counter == counters.cend())
            missing.push_back({table, column, next});
        else if (*counter != Value(next))
            db.execute("UPDATE FIELDMAXVALUE SET MAXVALUE = :NEXT WHERE TABLENAME = :T AND FIELDNAME = :F", next, table,
                       column);
    }
    db.insertRows("FIELDMAXVALUE", {"TABLENAME", "FIELDNAME", "MAXVALUE"}, missing);
}

} // namespace kavrel::schema
