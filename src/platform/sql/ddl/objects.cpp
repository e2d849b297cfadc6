#include "platform/sql/ddl/definitions.h"
#include "platform/sql/ddl/table_layout.h"
#include "platform/sql/routines/routine_scripts.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

QString memberKey(const StoredObject& table, ObjectType type, const QString& name) {
    if (type != ObjectType::Index && !table.inTempdb())
        return foldName(name);
    // The table's key up to its name keeps the member in the table's schema.
    return (table.inTempdb() ? table.key : QString()) + '/' + QString::number(table.id) + '/' + foldName(name);
}

void refuseTakenKey(Catalog& catalog, const QString& key, const QString& name) {
    if (catalog.current(key))
        throw numberedError(2714, "There is already an object named '" + name + "' in the database.");
}

bool isOfKind(const StoredObject& object, ast::ObjectKind kind) {
    switch (kind) {
    case ast::ObjectKind::Table:
        return object.type == ObjectType::Table;
    case ast::ObjectKind::View:
        return object.type == ObjectType::View;
    case ast::ObjectKind::Procedure:
        return object.type == ObjectType::Procedure;
    case ast::ObjectKind::Trigger:
        return object.type == ObjectType::Trigger;
    default:
        return object.isFunction();
    }
}

void renameColumn(Catalog& catalog, StoredObject table, int index, const QString& newName) {
    const QString oldName = table.columns[index].name;
    if (const int other = table.columnIndex(newName); other >= 0 && other != index)
        throw numberedError(15335, "The new name '" + newName + "' is already in use as a COLUMN name.");
    if (quotedName(oldName) != quotedName(newName))
        catalog.define("ALTER TABLE " + table.sql() + " RENAME " + quotedName(oldName) + " TO " + quotedName(newName));

    const auto follow = [&](StoredObject& object) {
        for (ast::KeyColumn& column : object.keyColumns)
            if (column.name == oldName)
                column.name = newName;
        std::ranges::replace(object.included, oldName, newName);
        catalog.store(object);
    };
    table.columns[index].name = newName;
    follow(table);
    for (StoredObject& member : catalog.membersOf(table))
        follow(member);
    refreshDependants(catalog, table.key);
}

void renameMember(Catalog& catalog, const StoredObject& member, const QString& newName) {
    const StoredObject table = catalog.current(member.parent);
    StoredObject renamed = member;
    renamed.name = newName;
    renamed.key = memberKey(table, member.type, newName);
    if (renamed.key != member.key)
        refuseTakenKey(catalog, renamed.key, newName);
    catalog.store(renamed);

    const QString change = member.memberSql() + " TO " + renamed.memberSql();
    if (member.memberSql() == renamed.memberSql())
        return;
    if (member.type == ObjectType::Index)
        catalog.define("ALTER INDEX " + table.schemaSql() + member.memberSql() + " RENAME TO " + renamed.memberSql());
    else if (member.type != ObjectType::Default && member.type != ObjectType::Trigger && !member.disabled)
        catalog.define("ALTER TABLE " + table.sql() + " RENAME CONSTRAINT " + change);
}

void renameWhole(Catalog& catalog, const StoredObject& object, const QString& newName) {
    if (object.parent != 0)
        return renameMember(catalog, object, newName);

    StoredObject renamed = object;
    renamed.name = newName;
    renamed.key = catalog.keyOf({.database = object.inTempdb() ? "tempdb" : "", .name = newName});
    if (renamed.schemaSql() != object.schemaSql())
        throw numberedError(15224, "'" + newName + "' is not a valid new name for '" + object.name + "'.");
    if (renamed.key != object.key) {
        refuseTakenKey(catalog, renamed.key, newName);
        if (object.type == ObjectType::Table || object.isFunction())
            catalog.define((object.isFunction() ? "ALTER FUNCTION " : "ALTER TABLE ") + object.sql() + " RENAME TO " +
                           quotedName(newName));
    }
    catalog.store(renamed);
    refreshDependants(catalog, object.key);
    refreshDependants(catalog, renamed.key);
}

/// `name` is table.column or table.index.
bool renameWithinTable(Catalog& catalog, const ast::ObjectName& name, const QString& newName, const QString& kind) {
    const auto table = catalog.current(catalog.keyOf({.schema = name.database, .name = name.schema}));
    if (!table || table->type != ObjectType::Table)
        return false;
    if (const int column = table->columnIndex(name.name); column >= 0 && kind != u"INDEX") {
        renameColumn(catalog, *table, column, newName);
        return true;
    }
    const auto members = catalog.membersOf(*table);
    const StoredObject* member = kind == u"COLUMN" ? nullptr : memberNamed(members, name.name);
    if (member)
        renameMember(catalog, *member, newName);
    return member != nullptr;
}

} // namespace

QString unusedKey(Catalog& catalog, const ast::ObjectName& name) {
    const QString key = catalog.keyOf(name);
    if (key.isEmpty() || name.name.isEmpty() || name.name.startsWith('@'))
        failAt(name.position, 2760, "'" + name.name + "' can only be created in schema dbo of the current database.");
    refuseTakenKey(catalog, key, name.name);
    return key;
}

StoredObject requireTable(Catalog& catalog, const ast::ObjectName& name, int number) {
    auto table = catalog.current(catalog.keyOf(name));
    if (!table || table->type != ObjectType::Table)
        throw SqlError(SqlError::Kind::UnknownObject, number,
                       "Cannot find the table \"" + name.name + "\" because it does not exist.");
    return std::move(*table);
}

StoredObject newMember(Catalog& catalog, const StoredObject& table, ObjectType type, const QString& name) {
    StoredObject member{.name = name, .type = type, .parent = table.id, .session = table.session};
    if (name.isEmpty())
        member.name = (type == ObjectType::Default ? "DF" : typeCode(type)) + "__" + table.name.left(8) + "__" +
                      QString::number(QRandomGenerator::global()->generate64(), 16).toUpper();
    member.key = memberKey(table, type, member.name);
    refuseTakenKey(catalog, member.key, member.name);
    return member;
}

const StoredObject* memberNamed(const std::vector<StoredObject>& members, const QString& name) {
    const auto found =
        std::ranges::find_if(members, [&](auto& member) { return foldName(member.name) == foldName(name); });
    return found == members.end() ? nullptr : &*found;
}

void dropObject(Catalog& catalog, const StoredObject& object) {
    if (object.type == ObjectType::Table) {
        for (const StoredObject& member : catalog.membersOf(object))
            if (member.type == ObjectType::Trigger)
                dropObject(catalog, member);
        // Another connection's #table has gone with that connection.
        if (object.schemaSql() != u"pg_temp." || object.session == catalog.link().processId())
            catalog.define("DROP TABLE IF EXISTS " + object.sql());
    } else if (object.isFunction() || object.type == ObjectType::Trigger) {
        catalog.define(dropScript(object));
    }
    catalog.remove(object);
    refreshDependants(catalog, object.key);
}

void applyDefinition(Catalog& catalog, const ast::Drop& statement) {
    static const QStringList kindNames = {"table", "view", "procedure", "function", "trigger"};
    for (const ast::ObjectName& name : statement.names) {
        const auto object = catalog.current(catalog.keyOf(name));
        const QString subject = kindNames.value(static_cast<int>(statement.kind)) + " '" + name.name + "'";
        if (object && isOfKind(*object, statement.kind))
            dropObject(catalog, *object);
        else if (object)
            throw numberedError(3705, "Cannot drop the " + subject + ", because it is another kind of object.");
        else if (!statement.ifExists)
            throw numberedError(3701, "Cannot drop the " + subject +
                                          ", because it does not exist or you do not have permission.");
    }
}

void renameObject(Catalog& catalog, const QString& name, const QString& newName, const QString& kind) {
    const auto parsed = parseObjectName(name);
    if (parsed && !newName.isEmpty()) {
        const bool isWhole = kind.isEmpty() || kind == u"OBJECT";
        if (const auto object = isWhole ? catalog.current(catalog.keyOf(*parsed)) : std::nullopt)
            return renameWhole(catalog, *object, newName);
        if (renameWithinTable(catalog, *parsed, newName, kind))
            return;
    }
    throw SqlError(SqlError::Kind::UnknownObject, kind.isEmpty() ? 15225 : 15248,
                   "No item by the name of '" + name + "' could be found in the current database.");
}

} // namespace kavrel::sql
