#include "platform/sql/compiler/binder.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <QSet>

namespace kavrel::sql {

using ast::ExprKind;
using ast::JoinKind;

namespace {

constexpr QStringView recursiveMark = u"RECURSIVE ";
/// The column that counts the levels of a recursive common table expression, beside those that it shows.
constexpr QStringView levelColumn = u"$level";

void requireDistinctNames(const QString& table, const std::vector<RelationColumn>& columns,
                          const ast::Position& position) {
    QSet<QString> seen;
    for (const RelationColumn& column : columns) {
        const qsizetype count = seen.size();
        seen.insert(foldName(column.name));
        if (column.name.isEmpty())
            failAt(position, mistake::unnamedColumn,
                   QString("No column name was specified for column %1 of '%2'.").arg(count + 1).arg(table));
        if (seen.size() == count)
            failAt(position, mistake::duplicateColumn,
                   QString("The column '%1' was specified multiple times for '%2'.").arg(column.name, table));
    }
}

void addSource(Scope& scope, Source source, const ast::Position& position) {
    if (const Source* other = scope.find(source.name))
        failAt(position, mistake::duplicateAlias,
               QString("The objects \"%1\" and \"%2\" in the FROM clause have the same exposed names. Use "
                       "correlation names to distinguish them.")
                   .arg(other->name, source.name));
    scope.sources.push_back(std::move(source));
}

bool equatesColumns(const ast::Expr& condition) {
    const std::vector<ast::ExprPtr>& operands = condition.operands;
    if (condition.kind == ExprKind::And)
        return std::ranges::any_of(operands, [](const ast::ExprPtr& part) { return equatesColumns(*part); });
    return condition.kind == ExprKind::Compare && condition.text == u"=" && operands[0]->kind == ExprKind::Column &&
           operands[1]->kind == ExprKind::Column && !sameName(operands[0]->qualifier, operands[1]->qualifier);
}

/// The columns of the scope's tables that `isUsed` does not claim.
Projection remainingColumns(const Scope& scope, const std::function<bool(const QString&)>& isUsed) {
    Projection rest;
    for (const Source& source : scope.sources) {
        for (int i = 0; i < int(source.relation->columns.size()); ++i) {
            if (!isUsed(source.relation->columns[i].name)) {
                rest.values.push_back(source.read(i));
                rest.columns.push_back(source.describe(i));
            }
        }
    }
    return rest;
}

} // namespace

QString withClause(const QStringList& definitions) {
    if (definitions.isEmpty())
        return {};
    QStringList list;
    bool recursive = false;
    for (const QString& definition : definitions) {
        const bool marked = definition.startsWith(recursiveMark);
        recursive |= marked;
        list << definition.mid(marked ? recursiveMark.size() : 0);
    }
    return (recursive ? "WITH RECURSIVE " : "WITH ") + list.join(", ") + ' ';
}

RelationPtr Binder::relation(const ast::ObjectName& name) {
    for (auto table = m_commonTables.rbegin(); table != m_commonTables.rend() && name.schema.isEmpty(); ++table) {
        if (sameName(table->relation->name, name.name)) {
            table->read = true;
            return table->relation;
        }
    }
    if (RelationPtr found = m_environment.relation(name))
        return found;
    if (name.name.startsWith(u'@'))
        failAt(name.position, mistake::undeclaredTable,
               QString("Must declare the table variable \"%1\".").arg(name.name));
    failAt(name.position, mistake::unknownObject,
           QString("Invalid object name '%1'.").arg(name.schema.isEmpty() ? name.name : name.schema + '.' + name.name));
}

void Binder::lockTable(const Relation& relation) {
    QString table = relation.isTable ? relation.sql : QString();
    for (auto column = relation.columns.begin(); table.isEmpty() && column != relation.columns.end(); ++column)
        if (const RelationPtr base =
                column->baseTable.isEmpty() ? nullptr : m_environment.relation({.name = column->baseTable}))
            table = base->sql;
    if (!table.isEmpty() && !m_tableLocks.contains(table))
        m_tableLocks << table;
}

Relation Binder::asRelation(const QString& name, BoundQuery query, const QStringList& names,
                            const ast::Position& position) {
    if (!names.isEmpty()) {
        if (size_t(names.size()) != query.columns.size())
            failAt(position, mistake::columnListSize,
                   QString("'%1' has %2 columns, and its column list names %3.")
                       .arg(name)
                       .arg(query.columns.size())
                       .arg(names.size()));
        QStringList quoted;
        for (qsizetype i = 0; i < names.size(); ++i)
            quoted << quotedName(query.columns[i].name = names[i]);
        query.sql = fill(u"SELECT * FROM ({0}) AS {1}({2})", {query.sql, newAlias(), quoted.join(", ")});
    }
    requireDistinctNames(name, query.columns, position);
    return {.name = name,
            .sql = '(' + query.sql + ')',
            .columns = std::move(query.columns),
            .key = std::move(query.key),
            .isTable = false};
}

BoundTables Binder::tables(const ast::TableRef& table, Scope& scope) {
    const Nesting nesting(*this, table.position);
    if (const auto* both = std::get_if<ast::Join>(&table.node))
        return join(*both, scope);

    Source source{.name = table.alias, .syntax = &table};
    const auto own = [&](Relation relation) {
        source.relation = std::make_shared<const Relation>(std::move(relation));
    };
    if (m_substitute.first == &table) {
        source.relation = m_substitute.second;
    } else if (const auto* named = std::get_if<ast::NamedTable>(&table.node)) {
        source.relation = relation(named->name);
    } else if (const auto* derived = std::get_if<ast::DerivedTable>(&table.node)) {
        Relation rows = asRelation(table.alias, query(*derived->query, scope.parent, RowOrder::Irrelevant),
                                   table.columnAliases, table.position);
        rows.definition = derived->query;
        own(std::move(rows));
    } else if (const auto* function = std::get_if<ast::FunctionTable>(&table.node)) {
        Relation rows = tableFunction(*function, scope.parent);
        if (!table.columnAliases.isEmpty())
            rows =
                asRelation(rows.name, {"SELECT * FROM " + rows.sql, rows.columns}, table.columnAliases, table.position);
        own(std::move(rows));
    } else if (const auto* turned = std::get_if<ast::Pivot>(&table.node)) {
        own(asRelation(table.alias, pivot(*turned, scope.parent), {}, table.position));
    } else {
        own(asRelation(table.alias, unpivot(std::get<ast::Unpivot>(table.node), scope.parent, table.position), {},
                       table.position));
    }
    if (const auto* named = std::get_if<ast::NamedTable>(&table.node)) {
        source.lock = named->lock;
        if (source.name.isEmpty())
            source.name = named->name.name;
    } else if (source.name.isEmpty()) {
        source.name = source.relation->name;
    }
    source.alias = newAlias();
    QString sql = source.relation->sql + " AS " + source.alias;
    if (m_mostRecursion != readersRecursion && !source.relation->isTable && sql.contains(readersLimit))
        sql.replace(readersLimit.toString(), QString::number(m_mostRecursion > 0 ? m_mostRecursion : INT_MAX));
    account(sql, table.position);
    addSource(scope, std::move(source), table.position);
    return {sql, {sql}};
}

BoundTables Binder::join(const ast::Join& join, Scope& scope) {
    m_joinsByHashing |= join.hashed;
    const size_t firstLeft = scope.sources.size();
    BoundTables left = tables(*join.left, scope);
    const size_t firstRight = scope.sources.size();

    BoundTables right;
    const bool applies = join.kind == JoinKind::CrossApply || join.kind == JoinKind::OuterApply;
    if (applies) { // the right side sees the left
        Scope inner{&scope};
        right = tables(*join.right, inner);
        if (inner.sources.size() > 1)
            right.sql = '(' + right.sql + ')';
        else if (!std::holds_alternative<ast::NamedTable>(join.right->node))
            right.sql.prepend("LATERAL ");
        for (Source& source : inner.sources)
            addSource(scope, std::move(source), join.right->position);
    } else {
        right = tables(*join.right, scope);
        if (std::holds_alternative<ast::Join>(join.right->node) && join.kind != JoinKind::Comma)
            right.sql = '(' + right.sql + ')';
    }
    QString on = join.on ? condition(*join.on, scope) : "true";
    if (join.kind == JoinKind::Full && !equatesColumns(*join.on)) // PostgreSQL needs an equality between the two sides
        on += fill(u" AND num_nulls({0}) * 0 = num_nulls({1}) * 0",
                   {scope.sources[firstLeft].read(0).sql, scope.sources[firstRight].read(0).sql});

    const bool keepsLeft =
        join.kind == JoinKind::Left || join.kind == JoinKind::Full || join.kind == JoinKind::OuterApply;
    const bool keepsRight = join.kind == JoinKind::Right || join.kind == JoinKind::Full;
    for (size_t i = firstLeft; i < scope.sources.size(); ++i)
        scope.sources[i].outer |= i < firstRight ? keepsRight : keepsLeft;

    const char* word = keepsLeft    ? (keepsRight ? " FULL JOIN " : " LEFT JOIN ")
                       : keepsRight ? " RIGHT JOIN "
                                    : " JOIN ";
    BoundTables result{.sql = left.sql + word + right.sql + " ON " + on,
                       .lateral = applies || left.lateral || right.lateral};
    if (join.kind == JoinKind::Comma) // unlike a long chain of joins, a list leaves the order to the planner
        result.sql = left.sql + ", " + right.sql;
    if (keepsLeft || keepsRight || applies) {
        result.factors = {result.sql};
    } else {
        result.factors = left.factors + right.factors;
        result.conditions = left.conditions + right.conditions + QStringList{on};
    }
    return result;
}

Relation Binder::tableFunction(const ast::FunctionTable& call, const Scope* outer) {
    Scope scope{outer};
    Relation rows{.name = call.name.name, .isTable = false};
    QString source;
    if (const UserFunctionPtr function = m_environment.function(call.name); function && !function->columns.empty()) {
        source = function->sql + userArguments(*function, call.name, call.arguments, scope);
        rows.columns = function->columns;
    } else if (sameName(call.name.name, "STRING_SPLIT") && call.arguments.size() == 2) {
        const Codes arguments = values(call.arguments, scope);
        const Code text = asText(arguments[0]);
        source = fill(u"unnest(string_to_array({0}, {1}))", {plain(text), plain(asText(arguments[1]))});
        rows.columns = {{.name = "value", .type = textLike(text.type, text.type.size), .computed = true}};
    } else {
        failAt(call.name.position, mistake::unknownObject, QString("Invalid object name '%1'.").arg(call.name.name));
    }
    // The columns of a function's result carry no collation of their own.
    const QString alias = newAlias();
    Projection outputs{{}, rows.columns};
    QStringList names;
    for (const RelationColumn& column : rows.columns) {
        names << "c" + QString::number(names.size());
        outputs.values.push_back(
            {alias + '.' + names.last(), column.type, column.type.isText() ? TextForm::Plain : TextForm::Padded});
    }
    rows.sql = fill(u"(SELECT {0} FROM {1} AS {2}({3}))", {outputs.sql(), source, alias, names.join(", ")});
    return rows;
}

/// Groups by all the other columns, with one conditional aggregate for each value.
BoundQuery Binder::pivot(const ast::Pivot& pivot, const Scope* outer) {
    Scope scope{outer};
    const QString from = tables(*pivot.source, scope).sql;
    const ast::Expr& aggregate = *pivot.aggregate;
    if (aggregate.operands.size() != 1 || aggregate.operands[0]->kind != ExprKind::Column)
        failAt(aggregate.position, mistake::syntax, "PIVOT needs an aggregate of one column.");
    Projection outputs = remainingColumns(scope, [&](const QString& name) {
        return sameName(name, pivot.column->text) || sameName(name, aggregate.operands[0]->text);
    });
    QStringList groups;
    std::vector<int> key;
    for (const Code& column : outputs.values) {
        key.push_back(int(groups.size()));
        groups << column.sql;
    }
    for (const QString& name : pivot.values) {
        const ast::ExprPtr sought = syntheticExpr({.kind = ExprKind::String,
                                                   .position = aggregate.position,
                                                   .text = name,
                                                   .type = {TypeKind::NVarChar, int(name.size())}});
        ast::Expr cell = aggregate;
        cell.operands = {syntheticExpr({.kind = ExprKind::SimpleCase,
                                        .position = aggregate.position,
                                        .operands = {pivot.column, sought, aggregate.operands[0]}})};
        const Code& total = outputs.values.emplace_back(value(cell, scope));
        outputs.columns.push_back({.name = name, .type = total.type, .computed = true});
    }
    if (!scope.aggregates)
        failAt(aggregate.position, mistake::syntax,
               QString("'%1' is not a recognized aggregate function.").arg(aggregate.text));
    return {"SELECT " + outputs.sql() + " FROM " + from +
                (groups.isEmpty() ? QString() : " GROUP BY " + groups.join(", ")),
            outputs.columns, key};
}

BoundQuery Binder::unpivot(const ast::Unpivot& unpivot, const Scope* outer, const ast::Position& position) {
    Scope scope{outer};
    const QString from = tables(*unpivot.source, scope).sql;
    Projection outputs = remainingColumns(scope, [&](const QString& name) {
        return std::any_of(unpivot.columns.begin(), unpivot.columns.end(),
                           [&](const QString& turned) { return sameName(name, turned); });
    });
    constexpr Type nameType{TypeKind::NVarChar, 128};
    ast::Values rows;
    for (const QString& name : unpivot.columns)
        rows.rows.push_back(
            {syntheticExpr({.kind = ExprKind::Column, .position = position, .text = name}),
             syntheticExpr({.kind = ExprKind::String, .position = position, .text = name, .type = nameType})});
    BoundQuery cells = valueRows({.body = rows, .position = position}, &scope);
    const QString alias = newAlias();
    for (int i = 0; i < 2; ++i) {
        cells.columns[i].name = i == 0 ? unpivot.valueColumn : unpivot.nameColumn;
        outputs.values.push_back({alias + ".c" + QString::number(i), cells.columns[i].type, TextForm::Collated});
        outputs.columns.push_back(cells.columns[i]);
    }
    return {fill(u"SELECT {0} FROM {1} CROSS JOIN LATERAL ({2}) AS {3}(c0, c1) WHERE {3}.c0 IS NOT NULL",
                 {outputs.sql(), from, cells.sql, alias}),
            outputs.columns};
}

QStringList Binder::commonTables(const std::vector<ast::CommonTable>& tables, const Scope* outer) {
    QStringList definitions;
    for (const ast::CommonTable& table : tables)
        definitions << commonTable(table, outer);
    return definitions;
}

QString Binder::commonTable(const ast::CommonTable& table, const Scope* outer) {
    const QString alias = newAlias();
    const auto publish = [&](BoundQuery rows) {
        Relation relation = asRelation(table.name, std::move(rows), table.columns, table.query->position);
        const QString definition = alias + " AS " + std::exchange(relation.sql, alias);
        relation.definition = table.query;
        m_commonTables.push_back({std::make_shared<const Relation>(std::move(relation))});
        return definition;
    };
    const auto* operation = std::get_if<ast::SetOperation>(&table.query->body);
    if (!operation || !table.query->with.empty())
        return publish(query(*table.query, outer, RowOrder::Irrelevant));

    // Whether it reads itself shows only by compiling it with the columns of its first part.
    BoundQuery anchor = query(*operation->operands.front(), outer, RowOrder::Irrelevant);
    anchor.key.clear();
    for (RelationColumn& column : anchor.columns)
        column = {
            .name = column.name, .type = column.type.isNull() ? Type{TypeKind::Int} : column.type, .computed = true};
    publish(anchor);
    std::vector<BoundQuery> parts{anchor};
    int steps = 0;
    // Unless the statement lifts the limit, the last part counts the levels, and stops below the last one.
    const bool isLimited = m_mostRecursion != 0;
    for (const ast::QueryPtr& operand : std::span(operation->operands).subspan(1)) {
        m_commonTables.back().read = false;
        const bool isLast = operand == operation->operands.back();
        const auto around = std::exchange(m_recursivePart, {});
        if (isLimited && isLast)
            m_recursivePart = {operand.get(), m_commonTables.back().relation};
        parts.push_back(query(*operand, outer, RowOrder::Irrelevant));
        const bool isLevelled = isLimited && isLast && !m_recursivePart.query;
        m_recursivePart = around;
        steps += m_commonTables.back().read;
        if (isLimited && isLast && m_commonTables.back().read && !isLevelled)
            failAt(operand->position, mistake::unsupported,
                   "A recursive part that reads its table other than in the FROM clause of its own SELECT is not "
                   "supported.");
    }
    const auto isAsWide = [&](const BoundQuery& part) {
        return part.columns.size() - (isLimited && &part == &parts.back()) == anchor.columns.size();
    };
    if (steps == 0) {
        m_commonTables.pop_back();
        return publish(query(*table.query, outer, RowOrder::Irrelevant));
    }
    if (!std::all_of(parts.begin(), parts.end(), isAsWide))
        failAt(table.query->position, mistake::setOperandColumns,
               "The parts of a recursive query differ in their number of columns.");
    if (steps > 1 || !m_commonTables.back().read)
        failAt(table.query->position, mistake::unsupported,
               "Only the last part of a common table expression can be recursive.");

    QStringList written, names;
    for (BoundQuery& part : parts) {
        const bool isRecursive = &part == &parts.back();
        QString sql = mapped(std::move(part),
                             [&](const Code& column, int i) { // PostgreSQL wants the very same types
                                 if (i == int(anchor.columns.size()))
                                     return column;
                                 const Type& type = anchor.columns[i].type;
                                 return Code{stored(convert(column, type)) + "::" + postgresType(type), type};
                             })
                          .sql;
        if (isLimited && !isRecursive)
            sql = fill(u"SELECT *, 0 FROM ({0}) AS {1}", {sql, newAlias()});
        written << '(' + sql + ')';
    }
    for (const RelationColumn& column : m_commonTables.back().relation->columns)
        names << quotedName(column.name);
    if (isLimited)
        names << quotedName(levelColumn.toString());
    return recursiveMark.toString() +
           fill(u"{0}({1}) AS ({2})", {alias, names.join(", "), written.join(" UNION ALL ")});
}

void Binder::addRecursionLevel(const ast::Query& query, const Scope& scope, Projection& output) {
    if (&query != m_recursivePart.query)
        return;
    const auto self = std::ranges::find(scope.sources, m_recursivePart.table, &Source::relation);
    if (self == scope.sources.end())
        return;
    const QString level = self->alias + '.' + quotedName(levelColumn.toString());
    const QString most =
        m_mostRecursion == readersRecursion ? readersLimit.toString() : QString::number(m_mostRecursion);
    output.values.push_back(
        {fill(u"CASE WHEN {0} < {1} THEN {0} + 1 ELSE tsql.recursion_exhausted({1}) END", {level, most}),
         {TypeKind::Int}});
    output.columns.push_back({.name = levelColumn.toString(), .type = {TypeKind::Int}, .computed = true});
    m_recursivePart.query = nullptr;
}

} // namespace kavrel::sql
