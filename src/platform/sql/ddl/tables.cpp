#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/ddl/definitions.h"
#include "platform/sql/ddl/table_layout.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

using Kind = ast::Constraint::Kind;

ObjectType typeOf(Kind kind) {
    static constexpr ObjectType types[] = {ObjectType::PrimaryKey, ObjectType::Unique, ObjectType::ForeignKey,
                                           ObjectType::Check, ObjectType::Default};
    return types[static_cast<int>(kind)];
}

bool involves(const StoredObject& member, const QString& column) {
    return member.included.contains(column) || std::ranges::count(member.keyColumns, column, &ast::KeyColumn::name);
}

ast::Constraint defaultOf(const ast::ColumnDefinition& column) {
    return {.kind = Kind::Default,
            .name = column.defaultName,
            .columns = {{column.name}},
            .expression = column.defaultValue,
            .expressionText = column.defaultText};
}

/// The storage clause of a table for a key that keeps room on its pages: a clustered index is the table's rows, so its
/// fill factor is the table's. Empty for any other constraint.
QString pageFill(const ast::Constraint& constraint) {
    const bool isKey = constraint.kind == Kind::PrimaryKey || constraint.kind == Kind::Unique;
    const bool clustered = constraint.clustered.value_or(constraint.kind == Kind::PrimaryKey);
    if (!isKey || !clustered || constraint.fillFactor <= 0 || constraint.fillFactor >= 100)
        return {};
    return QString("(fillfactor = %1)").arg(constraint.fillFactor);
}

/// Whether every value of type `from` is stored unchanged as `to`.
bool keepsValues(const Type& from, const Type& to) {
    const bool isPadded = to.kind == TypeKind::Char || to.kind == TypeKind::NChar;
    const bool isWider = to.size == Type::unlimited || (from.size != Type::unlimited && to.size >= from.size);
    return from == to || (from.isText() && to.isText() && isWider && !isPadded);
}

/// Changes one table, in the catalogue and in PostgreSQL alike.
class TableEditor {
public:
    TableEditor(Catalog& catalog, StoredObject& table) : catalog(catalog), table(table), environment(catalog) {
        if (table.id != 0)
            members = catalog.membersOf(table);
    }

    void create(const ast::TableDefinition& definition) {
        addColumns(table, definition, environment);
        catalog.store(table);
        QStringList clauses;
        for (const ast::ColumnDefinition& column : definition.columns) {
            clauses << columnClause(table, column, environment);
            if (column.defaultValue)
                record(defaultOf(column));
        }
        QString storage;
        for (const ast::Constraint& constraint : definition.constraints) {
            clauses << namedClause(constraint);
            if (const QString fill = pageFill(constraint); !fill.isEmpty())
                storage = " WITH " + fill;
        }
        const bool isScratch = table.schemaSql() == u"tempdb.";
        catalog.define((isScratch ? "CREATE UNLOGGED TABLE " : "CREATE TABLE ") + table.sql() + " (" +
                       clauses.join(", ") + ')' + storage);
    }

    void operator()(const ast::AlterTable::Add& addition) {
        addColumns(table, addition.definition, environment);
        for (const ast::ColumnDefinition& column : addition.definition.columns) {
            // Existing rows get NULL rather than the default, wherever NULL is allowed.
            const bool fillsRows = column.defaultFillsRows || !table.columns[table.columnIndex(column.name)].nullable;
            alter("ADD " + columnClause(table, column, environment, fillsRows));
            if (column.defaultValue)
                addDefault(defaultOf(column));
        }
        for (const ast::Constraint& constraint : addition.definition.constraints) {
            const bool canSkipRows = constraint.kind == Kind::Check || constraint.kind == Kind::ForeignKey;
            if (constraint.kind == Kind::PrimaryKey || constraint.kind == Kind::Unique)
                allowIndexBuildsMemory(catalog);
            if (constraint.kind == Kind::Default)
                addDefault(constraint);
            else
                alter("ADD " + namedClause(constraint) + (canSkipRows && !addition.checkExisting ? " NOT VALID" : ""));
            if (const QString fill = pageFill(constraint); !fill.isEmpty())
                alter("SET " + fill);
        }
    }

    void operator()(const ast::AlterTable::AlterColumn& change) {
        StoredColumn& column = table.columns[requireColumn(table, change.column.name)];
        const QString name = quotedName(column.name);
        const Type& type = change.column.type;
        if (!keepsValues(column.type, type)) {
            const StoredObject* initial = defaultFor(column.name);
            if (initial)
                alter("ALTER " + name + " DROP DEFAULT");
            alter("ALTER " + name + " TYPE " + postgresColumnType(type) + " USING " +
                  convertSql({name, column.type}, type, Destination::Column));
            if (initial)
                setDefault(column.name, *parseExpression(initial->source), type);
        }
        const bool isKey = std::ranges::count(table.keyColumns, column.name, &ast::KeyColumn::name);
        column.type = type;
        column.nullable = change.column.nullable.value_or(!isKey && !column.identity);
        alter("ALTER " + name + (column.nullable ? " DROP NOT NULL" : " SET NOT NULL"));
    }

    void operator()(const ast::AlterTable::Drop& removal) {
        for (const QString& name : removal.constraints) {
            const StoredObject* member = memberNamed(members, name);
            if (member && member->type != ObjectType::Index && member->type != ObjectType::Trigger)
                dropConstraint(*member);
            else if (!removal.ifExists)
                throw numberedError(3728, "'" + name + "' is not a constraint.");
        }
        for (const QString& name : removal.columns)
            if (!removal.ifExists || table.columnIndex(name) >= 0)
                dropColumn(requireColumn(table, name));
    }

    /// PostgreSQL cannot switch a constraint off, so it is dropped there meanwhile.
    void operator()(const ast::AlterTable::SwitchConstraints& change) {
        for (const QString& name : change.names)
            if (!memberNamed(members, name))
                throw numberedError(4917, "Constraint '" + name + "' does not exist.");
        for (StoredObject& member : members) {
            const bool isMeant = change.names.isEmpty() || change.names.contains(member.name, Qt::CaseInsensitive);
            const bool canSwitch = member.type == ObjectType::Check || member.type == ObjectType::ForeignKey;
            if (!isMeant || !canSwitch || member.disabled != change.enable)
                continue;
            if (change.enable) {
                alter("ADD CONSTRAINT " + member.memberSql() + ' ' + member.compiled + " NOT VALID");
            } else {
                member.compiled = clauseInUse(member);
                alter("DROP CONSTRAINT " + member.memberSql());
            }
            member.disabled = !change.enable;
            catalog.store(member);
        }
    }

    void operator()(const ast::AlterTable::Rebuild&) { catalog.define("REINDEX TABLE " + table.sql()); }

private:
    void alter(const QString& action) { catalog.define("ALTER TABLE " + table.sql() + ' ' + action); }

    const StoredObject& record(const ast::Constraint& constraint) {
        StoredObject member = newMember(catalog, table, typeOf(constraint.kind), constraint.name);
        member.keyColumns = declaredColumns(table, constraint.columns);
        member.source = constraint.expressionText;
        member.unique = constraint.kind == Kind::PrimaryKey || constraint.kind == Kind::Unique;
        if (member.unique)
            member.indexNumber =
                nextIndexNumber(members, constraint.clustered.value_or(constraint.kind == Kind::PrimaryKey));
        if (!pageFill(constraint).isEmpty())
            member.fillFactor = constraint.fillFactor;
        if (constraint.kind == Kind::ForeignKey)
            member.references = requireTable(catalog, constraint.references, 1767).id;
        catalog.store(member);
        return members.emplace_back(std::move(member));
    }

    QString namedClause(const ast::Constraint& constraint) {
        const QString clause = constraintClause(table, constraint, environment);
        return "CONSTRAINT " + record(constraint).memberSql() + ' ' + clause;
    }

    QString clauseInUse(const StoredObject& constraint) {
        return catalog.link()
            .read("SELECT pg_get_constraintdef(oid) FROM pg_constraint "
                  "WHERE conrelid = $1::regclass AND conname = (parse_ident($2))[1]",
                  {table.sql(), constraint.memberSql()})
            .text(0);
    }

    const StoredObject* defaultFor(const QString& column) const {
        const auto found = std::ranges::find_if(
            members, [&](auto& member) { return member.type == ObjectType::Default && involves(member, column); });
        return found == members.end() ? nullptr : &*found;
    }

    void addDefault(const ast::Constraint& constraint) {
        const StoredColumn& column = table.columns[requireColumn(table, constraint.columns.at(0).name)];
        if (defaultFor(column.name))
            throw numberedError(1781, "Column already has a DEFAULT bound to it.");
        record(constraint);
        setDefault(column.name, *constraint.expression, column.type);
    }

    void setDefault(const QString& column, const ast::Expr& value, const Type& type) {
        alter("ALTER " + quotedName(column) + " SET DEFAULT " + defaultExpression(value, type, environment));
    }

    void dropConstraint(const StoredObject& constraint) {
        if (constraint.type == ObjectType::Default)
            alter("ALTER " + quotedName(constraint.keyColumns.front().name) + " DROP DEFAULT");
        else if (!constraint.disabled)
            alter("DROP CONSTRAINT " + constraint.memberSql());
        if (constraint.type == ObjectType::PrimaryKey)
            table.keyColumns.clear();
        catalog.remove(constraint);
        std::erase_if(members, [id = constraint.id](auto& member) { return member.id == id; });
    }

    void dropColumn(int index) {
        const QString name = table.columns[index].name;
        for (const StoredObject& member : members)
            if (involves(member, name))
                throw numberedError(5074, "The object '" + member.name + "' is dependent on column '" + name + "'.");
        if (table.columns.size() == 1)
            throw numberedError(4923, "'" + name + "' is the only column in table '" + table.name + "'.");
        alter("DROP COLUMN " + quotedName(name));
        table.columns.erase(table.columns.begin() + index);
    }

    Catalog& catalog;
    StoredObject& table;
    CatalogEnvironment environment;
    std::vector<StoredObject> members;
};

} // namespace

StoredObject createTable(Catalog& catalog, const ast::CreateTable& statement) {
    StoredObject table{.key = unusedKey(catalog, statement.name), .name = statement.name.name};
    if (table.name.startsWith('#'))
        table.session = catalog.link().processId();
    TableEditor(catalog, table).create(statement.definition);
    refreshDependants(catalog, table.key);
    return table;
}

void applyDefinition(Catalog& catalog, const ast::AlterTable& statement) {
    StoredObject table = requireTable(catalog, statement.table, 4902);
    std::visit(TableEditor(catalog, table), statement.action);
    catalog.store(table);
    refreshDependants(catalog, table.key);
}

void applyDefinition(Catalog& catalog, const ast::Truncate& statement) {
    catalog.define("TRUNCATE " + requireTable(catalog, statement.table, 4701).sql() + " RESTART IDENTITY");
}

} // namespace kavrel::sql
