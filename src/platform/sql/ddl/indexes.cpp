#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/ddl/definitions.h"
#include "platform/sql/ddl/table_layout.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

/// NULL sorts lowest. A column without NULLs keeps PostgreSQL's own order, as the compiler's ORDER BY does.
QString keyClause(const StoredObject& table, const std::vector<ast::KeyColumn>& columns) {
    QStringList items;
    for (const ast::KeyColumn& column : columns) {
        QString item = quotedName(column.name) + (column.descending ? " DESC" : "");
        if (table.columns[table.columnIndex(column.name)].nullable)
            item += column.descending ? " NULLS LAST" : " NULLS FIRST";
        items << item;
    }
    return '(' + items.join(", ") + ')';
}

void build(Catalog& catalog, const StoredObject& table, const StoredObject& index, const ast::ExprPtr& filter) {
    QString sql = QString(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + index.memberSql() + " ON " +
                  table.sql() + ' ' + keyClause(table, index.keyColumns);
    if (!index.included.isEmpty())
        sql += " INCLUDE " + columnList(index.included);
    if (index.unique)
        sql += " NULLS NOT DISTINCT";
    if (filter) {
        CatalogEnvironment names(catalog);
        DefinitionEnvironment environment(names);
        const Relation row = table.relation();
        sql += " WHERE " + compileCondition(*filter, environment, &row);
    }
    try {
        allowIndexBuildsMemory(catalog);
        catalog.define(sql);
    } catch (const SqlError& error) {
        if (error.kind != SqlError::Kind::DuplicateKey)
            throw;
        throw numberedError(1505, "The CREATE UNIQUE INDEX statement terminated. " + error.message());
    }
}

const StoredObject* indexNamed(const std::vector<StoredObject>& members, const QString& name) {
    const StoredObject* member = memberNamed(members, name);
    return member && member->indexNumber != 0 ? member : nullptr;
}

void dropIndex(Catalog& catalog, const StoredObject& index) {
    if (index.type != ObjectType::Index)
        throw numberedError(3723, "An explicit DROP INDEX is not allowed on index '" + index.name +
                                      "'. It is being used for constraint enforcement.");
    catalog.define("DROP INDEX " + index.schemaSql() + index.memberSql());
    catalog.remove(index);
}

} // namespace

// The server's default leaves the rows of a large table to one process that sorts them through files; with this
// much, it sorts them in memory, with its parallel workers, of which it gives an index build up to two by default
// and here up to four, as many as it plans for a table of some hundreds of megabytes. For the transaction alone.
void allowIndexBuildsMemory(Catalog& catalog) {
    catalog.link().script("SET LOCAL maintenance_work_mem = '256MB'; SET LOCAL max_parallel_maintenance_workers = 4");
}

int nextIndexNumber(const std::vector<StoredObject>& members, bool clustered) {
    int number = StoredObject::clusteredIndex + (clustered ? 0 : 1);
    while (std::ranges::count(members, number, &StoredObject::indexNumber))
        ++number;
    return number;
}

void applyDefinition(Catalog& catalog, const ast::CreateIndex& statement) {
    const StoredObject table = requireTable(catalog, statement.table);
    auto members = catalog.membersOf(table);
    if (const StoredObject* existing = indexNamed(members, statement.name)) {
        if (!statement.dropExisting)
            failAt(statement.table.position, 1913,
                   "An index with name '" + statement.name + "' already exists on table '" + table.name + "'.");
        dropIndex(catalog, *existing);
        members = catalog.membersOf(table);
    }

    StoredObject index = newMember(catalog, table, ObjectType::Index, statement.name);
    index.keyColumns = declaredColumns(table, statement.columns);
    for (const QString& column : statement.included)
        index.included << table.columns[requireColumn(table, column)].name;
    index.unique = statement.unique;
    index.indexNumber = nextIndexNumber(members, statement.clustered);
    index.source = statement.whereText;
    catalog.store(index);
    build(catalog, table, index, statement.where);
}

void applyDefinition(Catalog& catalog, const ast::DropIndex& statement) {
    const auto table = catalog.current(catalog.keyOf(statement.table));
    const auto members = table ? catalog.membersOf(*table) : std::vector<StoredObject>();
    if (const StoredObject* index = indexNamed(members, statement.name))
        dropIndex(catalog, *index);
    else if (!statement.ifExists)
        throw numberedError(3701, "Cannot drop the index '" + statement.table.name + '.' + statement.name +
                                      "', because it does not exist.");
}

void applyDefinition(Catalog& catalog, const ast::AlterIndex& statement) {
    if (statement.action == u"DISABLE")
        throw unsupportedError("ALTER INDEX ... DISABLE");
    const StoredObject table = requireTable(catalog, statement.table);
    if (statement.name.isEmpty())
        return catalog.define("REINDEX TABLE " + table.sql());

    const auto members = catalog.membersOf(table);
    const StoredObject* index = indexNamed(members, statement.name);
    if (!index)
        throw numberedError(2727, "Cannot find index '" + statement.name + "'.");
    catalog.define("REINDEX INDEX " + table.schemaSql() + index->memberSql());
}

void applyDefinition(Catalog& catalog, const ast::UpdateStatistics& statement) {
    catalog.define("ANALYZE " + requireTable(catalog, statement.table).sql());
}

} // namespace kavrel::sql
