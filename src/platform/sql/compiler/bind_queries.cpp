#include "platform/sql/compiler/binder.h"
#include "platform/sql/compiler/select_binder.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using ast::ExprKind;

namespace {

constexpr int stepsOfAQuery = 50;
constexpr size_t mostColumns = 1664; ///< PostgreSQL's limit

void addColumn(Projection& projection, Code value, RelationColumn column) {
    if (projection.columns.size() >= mostColumns)
        failAt(value.position, mistake::unsupported, "The select list has too many columns.");
    projection.values.push_back(std::move(value));
    projection.columns.push_back(std::move(column));
}

void expandStar(const ast::Expr& star, const Scope& scope, Projection& projection) {
    bool found = false;
    for (const Scope* level = &scope; level && !found; level = star.qualifier.isEmpty() ? nullptr : level->parent) {
        for (const Source& source : level->sources) {
            if (!star.qualifier.isEmpty() && !sameName(source.name, star.qualifier))
                continue;
            found = true;
            for (int i = 0; i < int(source.relation->columns.size()); ++i)
                if (source.relation->columns[i].name != Binder::rowAddress)
                    addColumn(projection, source.read(i), source.describe(i));
        }
    }
    if (!found && star.qualifier.isEmpty())
        failAt(star.position, mistake::starWithoutTable, "Must specify table to select from.");
    if (!found)
        failAt(star.position, mistake::unboundName,
               QString("The column prefix '%1' does not match a table name or alias used in the query.")
                   .arg(star.qualifier));
}

void requireSameWidth(size_t width, size_t other, const ast::Position& position) {
    if (width != other)
        failAt(
            position, mistake::setOperandColumns,
            "All rows of VALUES, and all queries combined by UNION, INTERSECT or EXCEPT, must have an equal number of expressions.");
}

bool isWrittenAlike(const ast::Expr& left, const ast::Expr& right) {
    return left.kind == right.kind && sameName(left.text, right.text) && left.type == right.type && !left.query &&
           std::ranges::equal(left.operands, right.operands,
                              [](const ast::ExprPtr& a, const ast::ExprPtr& b) { return isWrittenAlike(*a, *b); });
}

QString xmlElement(const QString& name, const QString& content) {
    if (name.isEmpty() || name == u"text()" || name == u"data()" || name == u"*")
        return content;
    return fill(u"({0} || {1} || {2})", {quotedText('<' + name + '>'), content, quotedText("</" + name + '>')});
}

} // namespace

QString asKey(const Code& value) {
    const bool isNumber =
        value.type.isNumber() && (value.literal || value.sql.front().isDigit() || value.sql.front() == u'.');
    return isNumber ? value.sql + "::" + postgresType(value.type) : comparable(value);
}

QString orderClause(const QStringList& keys) { return keys.isEmpty() ? QString() : " ORDER BY " + keys.join(", "); }

QString sortKey(const QString& sql, bool descending, bool nullable) {
    return sql + (descending ? (nullable ? " DESC NULLS LAST" : " DESC") : (nullable ? " NULLS FIRST" : ""));
}

QString Projection::sql() const {
    QString list;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            list += u", ";
        list += comparable(values[i]);
        if (!columns[i].name.isEmpty()) {
            const QString name = quotedName(columns[i].name);
            if (!values[i].isColumn || !list.endsWith('.' + name))
                list += " AS " + name;
        }
    }
    return list;
}

Projection Binder::projection(const std::vector<ast::SelectItem>& items, Scope& scope) {
    Projection result;
    for (const ast::SelectItem& item : items) {
        if (!item.variable.isEmpty())
            failAt(
                item.value->position, mistake::mixedAssignment,
                "A SELECT statement that assigns a value to a variable must not be combined with data-retrieval operations.");
        if (item.value->kind == ExprKind::Star) {
            expandStar(*item.value, scope, result);
            continue;
        }
        Code code = value(*item.value, scope);
        RelationColumn column{.type = code.type, .nullable = code.nullable, .computed = true};
        if (item.value->kind == ExprKind::Column && code.isColumn) {
            const BoundColumn origin = scope.resolve(*item.value);
            column = origin.source->describe(origin.index);
            column.name = item.value->text;
        }
        if (!item.alias.isEmpty())
            column.name = item.alias;
        addColumn(result, std::move(code), std::move(column));
    }
    return result;
}

BoundQuery Binder::query(const ast::Query& query, const Scope* outer, RowOrder order) {
    const Nesting nesting(*this, query.position);
    const QStringList definitions = commonTables(query.with, outer);
    if (query.forXml)
        order = RowOrder::Observed;
    BoundQuery result = std::holds_alternative<ast::Select>(query.body)   ? SelectBinder(*this, query, outer).run(order)
                        : std::holds_alternative<ast::Values>(query.body) ? valueRows(query, outer)
                                                                          : setOperation(query, outer, order);
    if (query.forXml)
        result = xmlText(std::move(result), *query.forXml);
    if (!definitions.isEmpty() && result.sql.startsWith(u'('))
        result.sql = "SELECT * FROM (" + result.sql + ") AS " + newAlias();
    result.sql.prepend(withClause(definitions));
    forgetCommonTables(query.with.size());
    account(result.sql, query.position, stepsOfAQuery);
    return result;
}

BoundQuery Binder::mapped(BoundQuery query, const std::function<Code(const Code&, int)>& change) {
    const QString alias = newAlias();
    Projection outputs{{}, query.columns};
    QStringList names;
    bool changed = false;
    for (int i = 0; i < int(query.columns.size()); ++i) {
        names << "c" + QString::number(i);
        const Code column{alias + '.' + names.last(), query.columns[i].type, TextForm::Collated};
        const Code& output = outputs.values.emplace_back(change(column, i));
        query.columns[i].type = output.type;
        changed |= output.sql != column.sql;
    }
    if (changed)
        query.sql = fill(u"SELECT {0} FROM ({1}) AS {2}({3})", {outputs.sql(), query.sql, alias, names.join(", ")});
    return query;
}

BoundQuery Binder::converted(BoundQuery query, const std::vector<Type>& types, const Conversion& conversion) {
    return mapped(std::move(query),
                  [&](const Code& column, int index) { return convert(column, types[index], conversion); });
}

BoundQuery Binder::setOperation(const ast::Query& query, const Scope* outer, RowOrder order) {
    const auto& operation = std::get<ast::SetOperation>(query.body);
    const bool onlyAppends = std::all_of(operation.operators.begin(), operation.operators.end(),
                                         [](ast::SetOperator kind) { return kind == ast::SetOperator::UnionAll; });
    const bool unordered = order == RowOrder::Observed && query.orderBy.empty();
    std::vector<BoundQuery> operands;
    std::vector<Type> types;
    for (const ast::QueryPtr& operand : operation.operands) {
        operands.push_back(this->query(*operand, outer, unordered && onlyAppends ? order : RowOrder::Irrelevant));
        const std::vector<RelationColumn>& columns = operands.back().columns;
        requireSameWidth(operands.front().columns.size(), columns.size(), operand->position);
        types.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            types[i] = commonType(types[i], columns[i].type);
    }
    BoundQuery result = combine(std::move(operands), operation, types);
    if (unordered && !onlyAppends && operation.operators.back() != ast::SetOperator::UnionAll) {
        for (size_t i = 0; i < types.size(); ++i)
            result.sql += (i == 0 ? " ORDER BY " : ", ") + sortKey(QString::number(i + 1), false, true);
    } else if (!query.orderBy.empty()) {
        result.sql = "SELECT * FROM (" + result.sql + ") AS " + newAlias() + resultOrder(query, result);
        result.sql += page(query, outer);
    }
    return result;
}

BoundQuery Binder::combine(std::vector<BoundQuery> operands, const ast::SetOperation& operation,
                           std::vector<Type> types) {
    constexpr const char* words[] = {" UNION ", " UNION ALL ", " EXCEPT ", " INTERSECT "};
    BoundQuery result;
    for (size_t i = 0; i < types.size(); ++i)
        result.columns.push_back({.name = operands.front().columns[i].name, .type = types[i], .computed = true});
    for (size_t i = 0; i < operands.size(); ++i)
        result.sql += (i > 0 ? words[int(operation.operators[i - 1])] : "") +
                      ('(' + converted(std::move(operands[i]), types).sql + ')');
    return result;
}

/// The ORDER BY of a UNION or its like, which can only name the columns of the result.
QString Binder::resultOrder(const ast::Query& query, const BoundQuery& result) {
    const ast::Query* first = &query;
    while (const auto* operation = std::get_if<ast::SetOperation>(&first->body))
        first = operation->operands.front().get();
    const auto* select = std::get_if<ast::Select>(&first->body);

    QStringList keys;
    for (const ast::OrderItem& item : query.orderBy) {
        const ast::Expr& key = *item.value;
        int index = -1;
        if (key.kind == ExprKind::Integer)
            index = key.text.toInt() - 1;
        else if (key.kind == ExprKind::Column)
            index = findColumn(result.columns, key.text);
        if (index < 0 && select && select->items.size() == result.columns.size()) {
            const auto isKey = [&](const ast::SelectItem& output) { return isWrittenAlike(*output.value, key); };
            index = int(std::ranges::find_if(select->items, isKey) - select->items.begin());
        }
        if (index < 0 || index >= int(result.columns.size()))
            failAt(
                key.position, mistake::orderByNotSelected,
                "ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or EXCEPT operator.");
        keys << sortKey(QString::number(index + 1), item.descending, true);
    }
    return orderClause(keys);
}

BoundQuery Binder::valueRows(const ast::Query& query, const Scope* outer) {
    if (!query.orderBy.empty())
        failAt(query.position, mistake::syntax, "VALUES cannot have an ORDER BY clause.");
    Scope scope{outer};
    std::vector<Codes> rows;
    BoundQuery result;
    for (const std::vector<ast::ExprPtr>& row : std::get<ast::Values>(query.body).rows) {
        rows.push_back(values(row, scope));
        requireSameWidth(rows.front().size(), row.size(), row.front()->position);
        result.columns.resize(row.size(), {.computed = true});
        for (size_t i = 0; i < row.size(); ++i)
            result.columns[i].type = commonType(result.columns[i].type, rows.back()[i].type);
    }
    QStringList written;
    for (const Codes& row : rows) {
        QStringList cells;
        for (size_t i = 0; i < row.size(); ++i)
            cells << comparable(convert(row[i], result.columns[i].type));
        written << '(' + cells.join(", ") + ')';
    }
    result.sql = "VALUES " + written.join(", ");
    return result;
}

QString Binder::limit(const ast::Top& top, const QString& rows, const Scope* outer) {
    if (!top.count)
        return {};
    Scope scope{outer};
    Code count = value(*top.count, scope);
    if (count.type.isNull())
        failAt(top.count->position, mistake::rowCountType,
               "The number of rows provided for a TOP or FETCH clauses row count parameter must be an integer.");
    if (top.percent && count.literal == u"100")
        return {};
    if (!count.literal) // PostgreSQL takes a limit of NULL for none
        count.sql = fill(u"coalesce({0}, tsql.missing_row_count())", {count.sql});
    const QString number = top.percent ? fill(u"(SELECT ceil(count(*) * {0}::numeric / 100) FROM ({1}) AS {2})",
                                              {convert(count, {TypeKind::Float}).sql, rows, newAlias()})
                                       : convert(count, {TypeKind::BigInt}).sql;
    return fill(top.withTies ? u" FETCH FIRST ({0}) ROWS WITH TIES" : u" LIMIT {0}", {number});
}

QString Binder::page(const ast::Query& query, const Scope* outer) {
    Scope scope{outer};
    const auto clause = [&](const char* word, const ast::ExprPtr& count) {
        return count ? word + convert(value(*count, scope), {TypeKind::BigInt}).sql : QString();
    };
    return clause(" LIMIT ", query.fetch) + clause(" OFFSET ", query.offset);
}

BoundQuery Binder::xmlText(BoundQuery rows, const ast::ForXmlPath& path) {
    const QString alias = newAlias();
    QStringList names, parts;
    for (const RelationColumn& column : rows.columns) {
        names << "c" + QString::number(names.size());
        const Code value{alias + '.' + names.last(), column.type};
        const Code text = value.type.isTemporal() ? convert(value, Type::varChar(), {.style = "126"}) : asText(value);
        const QString marked = xmlElement(column.name, "tsql.xml_text(" + plain(text) + ')');
        parts << "coalesce(" + (path.textOnly ? plain(text) : marked) + ", '')";
    }
    const Type type{TypeKind::NVarChar, Type::unlimited};
    const Code text = plainText(
        "string_agg(" + xmlElement(path.textOnly ? QString() : path.element, parts.join(" || ")) + ", '')", type);
    return {fill(u"SELECT {0} FROM ({1}) AS {2}({3})", {comparable(text), rows.sql, alias, names.join(", ")}),
            {{.type = type, .computed = true}}};
}

} // namespace kavrel::sql
