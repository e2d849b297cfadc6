#include "platform/sql/compiler/statements.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <QRegularExpression>
#include <QSet>

namespace kavrel::sql {

using ast::ExprKind;

namespace {

const Conversion intoColumn{Conversion::Mode::Store};
const QString written = QStringLiteral("_w"); ///< the alias of the table that is written

[[noreturn]] void failNotUpdatable(const Relation& relation, const ast::Position& position) {
    failAt(position, mistake::notUpdatable,
           QString("'%1' is not updatable: its rows are not those of one table.").arg(relation.name));
}

/// The SELECT of a view that can be written through.
const ast::Select& selectBehind(const Relation& view, const ast::Position& position) {
    const auto* select = view.definition ? std::get_if<ast::Select>(&view.definition->body) : nullptr;
    if (!select || select->distinct || !select->groupBy.empty() || !select->from)
        failNotUpdatable(view, position);
    return *select;
}

/// The table behind the columns that a statement names, and their places in it.
struct Storage {
    RelationPtr table;
    std::vector<int> columns;
};

Storage storageOf(const RelationPtr& target, const QStringList& names, Binder& binder, const ast::Position& position) {
    Storage storage{target->isTable ? target : nullptr, {}};
    const auto useTable = [&](const QString& name) {
        if (!storage.table)
            storage.table = binder.environment().relation({.name = name, .position = position});
        if (!storage.table || !storage.table->isTable || !sameName(storage.table->name, name))
            failNotUpdatable(*target, position);
    };
    if (!target->isTable)
        selectBehind(*target, position);
    QSet<int> seen;
    for (const QString& name : names) {
        int index = findColumn(target->columns, name);
        if (index < 0)
            failAt(position, mistake::unknownColumn, QString("Invalid column name '%1'.").arg(name));
        if (const RelationColumn& column = target->columns[index]; !target->isTable) {
            if (column.baseTable.isEmpty())
                failAt(position, mistake::derivedColumn,
                       QString("Update or insert of '%1' failed because '%2' is a derived or constant field.")
                           .arg(target->name, name));
            useTable(column.baseTable);
            index = findColumn(storage.table->columns, column.baseColumn);
        }
        if (index < 0 || storage.table->columns[index].computed)
            failAt(position, mistake::computedColumn,
                   QString("The column \"%1\" cannot be modified because it is a computed column.").arg(name));
        if (seen.contains(index))
            failAt(position, mistake::columnSetTwice,
                   QString("The column name '%1' is specified more than once.").arg(name));
        seen.insert(index);
        storage.columns.push_back(index);
    }
    if (!storage.table) { // without columns, as in DELETE, all must come from one table
        for (const RelationColumn& column : target->columns)
            if (!column.baseTable.isEmpty())
                useTable(column.baseTable);
    }
    if (!storage.table)
        failNotUpdatable(*target, position);
    return storage;
}

/// The columns that an INSERT without a column list fills.
QStringList insertableColumns(const Relation& target) {
    QStringList names;
    for (const RelationColumn& column : target.columns)
        if (!column.identity && !column.computed)
            names << column.name;
    return names;
}

std::vector<Type> typesOf(const Storage& storage) {
    std::vector<Type> types;
    for (const int index : storage.columns)
        types.push_back(storage.table->columns[index].type);
    return types;
}

QString columnList(const Storage& storage) {
    QStringList names;
    for (const int index : storage.columns)
        names << quotedName(storage.table->columns[index].name);
    return " (" + names.join(", ") + ") ";
}

void requireValueCount(size_t count, const Storage& storage, const ast::Position& position) {
    if (count != storage.columns.size())
        failAt(position, mistake::valueCount,
               QString("The INSERT statement has %1 columns, and %2 values are supplied.")
                   .arg(storage.columns.size())
                   .arg(count));
}

/// Where a stored value comes from, which tells whether it can carry the noise of arithmetic.
enum class Origin {
    Computed, ///< by the statement, on the server
    Sent,     ///< a parameter or a variable: the program sends it, unless a routine of the server holds it
    Plain,    ///< a column copied, a literal
};

Origin originOf(const ast::Expr& value) {
    switch (value.kind) {
    case ExprKind::Parameter:
    case ExprKind::Variable:
        return Origin::Sent;
    case ExprKind::Null:
    case ExprKind::Integer:
    case ExprKind::Decimal:
    case ExprKind::Float:
    case ExprKind::String:
    case ExprKind::Column:
        return Origin::Plain;
    default:
        return Origin::Computed;
    }
}

/// A value as its column keeps it. A FLOAT column has no places of its own, so a price, a quantity or a rate that
/// the server computes is stored at the 15 digits of a double, without the noise of the arithmetic behind it
/// (9.000000000000002 is 9), as the program stores what it writes. A value that the statement is sent goes into
/// `sent`: the program sends its double at those digits.
Code storedIn(const Code& value, const Type& column, Origin origin, QStringList& sent) {
    Code result = convert(value, column, intoColumn);
    if (column.kind != TypeKind::Float || !(value.type.isFloat() || value.type.isDecimal()))
        return result;
    static const QRegularExpression sentValue(R"(^\(*(\$\d+)\)*(::\w+)?$)");
    // A routine's own variables are the server's, computed there.
    if (const QRegularExpressionMatch match = sentValue.match(value.sql); origin == Origin::Sent && match.hasMatch())
        sent << match.captured(1);
    else if (origin != Origin::Plain)
        result.sql = "(" + result.sql + ")::numeric::float8";
    return result;
}

QString storedValue(const ast::Expr& value, const Type& type, Binder& binder, Scope& scope, QStringList& sent) {
    if (value.kind == ExprKind::Default)
        return "DEFAULT";
    return stored(storedIn(binder.value(value, scope), type, originOf(value), sent));
}

/// The rows of a query as the columns of those types keep them.
BoundQuery storedRows(BoundQuery rows, const std::vector<Type>& types, Binder& binder, QStringList& sent) {
    const std::vector<RelationColumn> columns = rows.columns;
    return binder.mapped(std::move(rows), [&](const Code& value, int index) {
        return storedIn(value, types[index], columns[index].computed ? Origin::Computed : Origin::Plain, sent);
    });
}

/// Ends a statement with its OUTPUT clause, whose tables are in `scope`, and starts it with its WITH clause.
void complete(CompiledStatement& result, const ast::Modification& statement, QStringList definitions, Scope scope,
              Binder& binder) {
    if (statement.target.lock == ast::LockHint::Table)
        binder.lockTable(*result.target);
    if (!statement.output.empty()) {
        const Projection output = binder.projection(statement.output, scope);
        result.sql += " RETURNING " + output.sql();
        result.columns = output.columns;
    }
    if (statement.outputInto) {
        const ast::Position& position = statement.outputInto->position;
        const RelationPtr log = binder.relation(*statement.outputInto);
        const Storage storage =
            storageOf(log, statement.outputColumns.isEmpty() ? insertableColumns(*log) : statement.outputColumns,
                      binder, position);
        requireValueCount(result.columns.size(), storage, position);
        const QString changes = binder.newAlias();
        definitions << changes + " AS (" + result.sql + ')';
        result.sql = "INSERT INTO " + storage.table->sql + columnList(storage) +
                     storedRows({"SELECT * FROM " + changes, std::exchange(result.columns, {})}, typesOf(storage),
                                binder, result.sentIntoFloats)
                         .sql;
    }
    result.sql.prepend(withClause(definitions));
}

QString insertedRows(const ast::Insert& statement, const Storage& storage, Binder& binder, QStringList& sent) {
    const ast::Query& source = *statement.source;
    const std::vector<Type> types = typesOf(storage);
    const auto* values = std::get_if<ast::Values>(&source.body);
    if (!values || !source.with.empty() || statement.top.count) {
        BoundQuery rows = binder.query(source, nullptr, RowOrder::Observed);
        requireValueCount(rows.columns.size(), storage, source.position);
        const QString sql = storedRows(std::move(rows), types, binder, sent).sql;
        const QString limit = binder.limit(statement.top, sql, nullptr);
        return limit.isEmpty() ? sql : "SELECT * FROM (" + sql + ") AS " + binder.newAlias() + limit;
    }
    Scope scope;
    QStringList rows;
    for (const std::vector<ast::ExprPtr>& row : values->rows) {
        requireValueCount(row.size(), storage, row.front()->position);
        QStringList cells;
        for (size_t i = 0; i < row.size(); ++i)
            cells << storedValue(*row[i], types[i], binder, scope, sent);
        rows << '(' + cells.join(", ") + ')';
    }
    return "VALUES " + rows.join(", ");
}

/// The rows that an UPDATE or a DELETE changes.
///
/// PostgreSQL names the written table apart from the others. Where the statement's own mention of it cannot simply
/// move there, it stays in the FROM clause, and the written table is joined to it by key.
class ChangedRows {
public:
    ChangedRows(const ast::Modification& statement, ast::TableRefPtr from, const QStringList& columns, Binder& binder)
        : m_statement(statement), m_position(statement.target.name.position), m_binder(binder),
          m_from(std::move(from)) {
        bindTables();
        storage = storageOf(target().relation, columns, binder, m_position);
    }

    /// Decides how the rows are reached. With `keepOld`, `old` reads their values from before the change.
    void reach(const ast::ExprPtr& where, bool keepOld) {
        const Source& own = target();
        const qsizetype factor = m_tables.factors.indexOf(own.relation->sql + " AS " + own.alias);
        if (own.relation->isTable && factor >= 0 && !m_tables.lateral && !m_statement.top.count && !keepOld) {
            alias = own.alias;
            m_others = m_tables.factors;
            m_others.removeAt(factor);
            m_conditions = m_tables.conditions;
        } else {
            joinByKey(where);
        }
        if (where)
            m_conditions << m_binder.condition(*where, scope);
        for (const Source& source : scope.sources)
            if (source.lock == ast::LockHint::Table)
                m_binder.lockTable(*source.relation);
    }

    QString clauses(const char* tablesWord) const {
        return (m_others.isEmpty() ? QString() : tablesWord + m_others.join(", ")) +
               (m_conditions.isEmpty() ? QString() : " WHERE " + m_conditions.join(" AND "));
    }

    Source changed(const QString& name) const { return {name, alias, storage.table}; }

    Storage storage;
    Scope scope;
    Source old;
    QString alias = written;

private:
    Source& target() { return scope.sources[m_target]; }

    void bindTables() {
        scope = {};
        if (m_from)
            m_tables = m_binder.tables(*m_from, scope);
        if (findTarget())
            return;
        const auto own =
            std::make_shared<const ast::TableRef>(ast::TableRef{.node = m_statement.target, .position = m_position});
        m_from = !m_from ? own
                         : std::make_shared<const ast::TableRef>(ast::TableRef{
                               .node = ast::Join{ast::JoinKind::Comma, own, m_from, {}}, .position = m_position});
        bindTables();
    }

    /// The target is an alias of the FROM clause, or a table that it names once. A target in a schema other than dbo
    /// is none of dbo's tables, whatever their names.
    bool findTarget() {
        const QString& name = m_statement.target.name.name;
        const QString& schema = m_statement.target.name.schema;
        const bool isElsewhere = !schema.isEmpty() && !sameName(schema, "dbo");
        std::vector<size_t> mentions;
        for (size_t i = 0; i < scope.sources.size(); ++i) {
            const auto* named = std::get_if<ast::NamedTable>(&scope.sources[i].syntax->node);
            if (!isElsewhere && sameName(scope.sources[i].name, name)) {
                mentions = {i};
                break;
            }
            if (named && sameName(named->name.name, name) && (!isElsewhere || sameName(named->name.schema, schema)))
                mentions.push_back(i);
        }
        if (mentions.size() > 1)
            failAt(m_position, mistake::duplicateAlias, QString("The table '%1' is ambiguous.").arg(name));
        m_target = mentions.empty() ? 0 : mentions.front();
        return !mentions.empty();
    }

    /// The column of the target that shows a column of the table, or -1.
    int showing(const RelationColumn& stored) {
        for (int i = 0; i < int(target().relation->columns.size()); ++i) {
            const RelationColumn column = target().describe(i);
            if (sameName(column.baseTable, storage.table->name) && sameName(column.baseColumn, stored.name))
                return i;
        }
        return -1;
    }

    /// Whether the target is the table, or a view of nothing but the table.
    bool showsOnlyTable() {
        if (target().relation->isTable)
            return true;
        const auto* named = std::get_if<ast::NamedTable>(&selectBehind(*target().relation, m_position).from->node);
        return named && sameName(named->name.name, storage.table->name);
    }

    /// Compiles the target's query again with the addresses of its rows, for a table whose key it does not show.
    void exposeRowAddress() {
        const Relation& view = *target().relation;
        if (!showsOnlyTable())
            failNotUpdatable(view, m_position);
        ast::Query query = *view.definition;
        QStringList names;
        for (const RelationColumn& column : view.columns)
            names << column.name;
        names << Binder::rowAddress.toString();
        std::get<ast::Select>(query.body)
            .items.push_back({syntheticExpr({.kind = ExprKind::Column, .position = m_position, .text = names.last()})});
        Relation extended =
            m_binder.asRelation(view.name, m_binder.query(query, nullptr, RowOrder::Irrelevant), names, m_position);
        extended.definition = view.definition;
        m_binder.substitute(*target().syntax, std::make_shared<const Relation>(std::move(extended)));
        bindTables();
    }

    void joinByKey(const ast::ExprPtr& where) {
        const Relation& table = *storage.table;
        const bool showsKey = !table.key.empty() && std::all_of(table.key.begin(), table.key.end(), [&](int column) {
            return showing(table.columns[column]) >= 0;
        });
        QStringList writtenKey, readKey;
        if (showsKey) {
            for (const int column : table.key) {
                writtenKey << changed({}).read(column).sql;
                readKey << target().read(showing(table.columns[column])).sql;
            }
        } else {
            if (!target().relation->isTable)
                exposeRowAddress();
            writtenKey << written + ".ctid";
            readKey << (target().relation->isTable ? target().alias + ".ctid"
                                                   : target().read(int(target().relation->columns.size()) - 1).sql);
        }
        m_others = {m_tables.sql};
        m_conditions = {fill(u"({0}) = ({1})", {writtenKey.join(", "), readKey.join(", ")})};
        if (m_statement.top.count) {
            const QString keys = readKey.join(", ");
            const QString rows = "SELECT " + keys + " FROM " + m_tables.sql +
                                 (where ? " WHERE " + m_binder.condition(*where, scope) : QString());
            m_conditions << fill(u"({0}) IN ({1} ORDER BY {2}{3})",
                                 {writtenKey.join(", "), rows, keys, m_binder.limit(m_statement.top, rows, nullptr)});
        }
        old = target();
        if (showsOnlyTable())
            readFromWrittenTable();
    }

    // When the statement has waited for another's change to a row, only the written table shows the row's new values.
    void readFromWrittenTable() {
        for (int i = 0; i < int(old.relation->columns.size()); ++i) {
            const RelationColumn column = old.describe(i);
            target().columnSql << (column.baseColumn.isEmpty() ? old.read(i).sql
                                                               : written + '.' + quotedName(column.baseColumn));
        }
    }

    const ast::Modification& m_statement;
    const ast::Position m_position;
    Binder& m_binder;
    ast::TableRefPtr m_from;
    BoundTables m_tables;
    size_t m_target = 0;
    QStringList m_others;
    QStringList m_conditions;
};

/// Whether an OUTPUT value may read the rows as they were before the change: anything but a column or all columns of
/// `inserted`, and the operations on them.
bool readsBefore(const ast::Expr& value) {
    if (value.query)
        return true;
    if (value.kind == ast::ExprKind::Column || value.kind == ast::ExprKind::Star)
        return !sameName(value.qualifier, "inserted");
    return std::ranges::any_of(value.operands,
                               [](const ast::ExprPtr& operand) { return operand && readsBefore(*operand); });
}

/// The values that UPDATE gives to variables.
void returnVariables(const ast::Update& statement, ChangedRows& rows, CompiledStatement& result, Binder& binder) {
    Scope before = rows.scope;
    for (Source& source : before.sources)
        source.columnSql.clear();
    Projection returned;
    size_t nextColumn = 0;
    for (const ast::SetClause& clause : statement.set) {
        const int column = clause.column.isEmpty() ? -1 : rows.storage.columns[nextColumn++];
        if (clause.variable.isEmpty())
            continue;
        const Type type = binder.variable(clause.variable, clause.position).type;
        returned.values.push_back(
            convert(column >= 0 ? rows.changed({}).read(column) : binder.value(*clause.value, before), type));
        returned.columns.push_back({.type = type});
        result.assignedVariables << clause.variable;
    }
    const bool buildsUp = std::any_of(statement.set.begin(), statement.set.end(), [&](const ast::SetClause& clause) {
        return readsVariable(*clause.value, result.assignedVariables);
    });
    if (buildsUp || !statement.output.empty() || nextColumn == 0)
        failAt(
            statement.set.front().position, mistake::unsupported,
            "An UPDATE that sets a variable is supported only if it sets a column, has no OUTPUT and does not read that variable.");
    result.sql += " RETURNING " + returned.sql();
    result.columns = returned.columns;
}

} // namespace

CompiledStatement bindInsert(const ast::Insert& statement, Binder& binder, const CompileOptions& options) {
    const ast::Position& position = statement.target.name.position;
    if (statement.execute)
        failAt(position, mistake::unsupported, "INSERT ... EXEC is not supported here.");
    const QStringList definitions = binder.commonTables(statement.with, nullptr);
    const RelationPtr target = binder.relation(statement.target.name);
    const bool fillsAll = statement.columns.isEmpty() && statement.source;
    const Storage storage =
        storageOf(target, fillsAll ? insertableColumns(*target) : statement.columns, binder, position);
    const std::vector<RelationColumn>& columns = storage.table->columns;

    CompiledStatement result{.target = storage.table};
    result.writesIdentity =
        std::any_of(storage.columns.begin(), storage.columns.end(), [&](int index) { return columns[index].identity; });
    if (result.writesIdentity && !binder.environment().identityInsert(*storage.table))
        failAt(position, mistake::identityInsertOff,
               QString(
                   "Cannot insert explicit value for identity column in table '%1' when IDENTITY_INSERT is set to OFF.")
                   .arg(storage.table->name));
    result.sql =
        "INSERT INTO " + storage.table->sql + " AS " + written +
        (statement.source ? columnList(storage) + insertedRows(statement, storage, binder, result.sentIntoFloats)
                          : " DEFAULT VALUES");
    complete(result, statement, definitions, {.sources = {{"inserted", written, storage.table}}}, binder);

    const auto identity =
        std::find_if(columns.begin(), columns.end(), [](const RelationColumn& column) { return column.identity; });
    if (options.returnIdentity && identity != columns.end() && !result.writesIdentity && !statement.outputInto) {
        result.sql += QString(statement.output.empty() ? " RETURNING " : ", ") + "tsql.own_identity(" + written + '.' +
                      quotedName(identity->name) + ')';
        result.returnsIdentity = true;
    }
    return result;
}

CompiledStatement bindUpdate(const ast::Update& statement, Binder& binder) {
    const QStringList definitions = binder.commonTables(statement.with, nullptr);
    QStringList columns;
    bool setsVariables = false;
    // The server's UPDATE returns the rows as changed; those as they were are read from the table joined to itself.
    bool needsOldValues = std::ranges::any_of(
        statement.output, [](const ast::SelectItem& item) { return !item.value || readsBefore(*item.value); });
    for (const ast::SetClause& clause : statement.set) {
        if (!clause.column.isEmpty())
            columns << clause.column;
        setsVariables |= !clause.variable.isEmpty();
        needsOldValues |= clause.column.isEmpty();
    }
    ChangedRows rows(statement, statement.from, columns, binder);
    rows.reach(statement.where, needsOldValues);

    QStringList assignments, sent;
    for (const ast::SetClause& clause : statement.set) {
        if (clause.column.isEmpty())
            continue;
        const RelationColumn& column = rows.storage.table->columns[rows.storage.columns[assignments.size()]];
        if (column.identity)
            failAt(clause.position, mistake::identityUpdate,
                   QString("Cannot update identity column '%1'.").arg(column.name));
        assignments << quotedName(column.name) + " = " +
                           storedValue(*clause.value, column.type, binder, rows.scope, sent);
    }
    CompiledStatement result{.target = rows.storage.table, .sentIntoFloats = std::move(sent)};
    result.sql = "UPDATE " + result.target->sql + " AS " + rows.alias + " SET " + assignments.join(", ") +
                 rows.clauses(" FROM ");
    if (setsVariables)
        returnVariables(statement, rows, result, binder);
    rows.old.name = "deleted";
    complete(result, statement, definitions, {&rows.scope, {rows.changed("inserted"), rows.old}}, binder);
    return result;
}

CompiledStatement bindDelete(const ast::Delete& statement, Binder& binder) {
    const QStringList definitions = binder.commonTables(statement.with, nullptr);
    ChangedRows rows(statement, statement.from, {}, binder);
    rows.reach(statement.where, false);
    CompiledStatement result{.target = rows.storage.table};
    result.sql = "DELETE FROM " + result.target->sql + " AS " + rows.alias + rows.clauses(" USING ");
    complete(result, statement, definitions, {&rows.scope, {rows.changed("deleted")}}, binder);
    return result;
}

} // namespace kavrel::sql
