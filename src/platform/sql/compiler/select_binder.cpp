#include "platform/sql/compiler/select_binder.h"

#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <numeric>

namespace kavrel::sql {

using ast::ExprKind;

namespace {

bool isSortable(const Type& type) {
    return type.kind != TypeKind::Image && type.kind != TypeKind::Text && type.kind != TypeKind::NText &&
           type.kind != TypeKind::Xml;
}

} // namespace

SelectBinder::SelectBinder(Binder& binder, const ast::Query& query, const Scope* outer)
    : m_binder(binder), m_query(query), m_select(std::get<ast::Select>(query.body)), m_scope{outer} {}

BoundQuery SelectBinder::run(RowOrder order) {
    QString clauses;
    if (m_select.from)
        clauses += " FROM " + m_binder.tables(*m_select.from, m_scope).sql;
    if (m_select.where)
        clauses += " WHERE " + m_binder.condition(*m_select.where, m_scope);
    if (m_scope.aggregates && !m_scope.parent)
        failAt(m_select.where ? m_select.where->position : m_query.position, mistake::misplacedAggregate,
               "An aggregate may not appear in the WHERE or ON clause.");
    m_scope.aggregates = false;
    m_scope.grouped = !m_select.groupBy.empty();
    clauses += groupBy();
    if (m_select.having)
        clauses += " HAVING " + m_binder.condition(*m_select.having, m_scope);
    m_output = m_binder.projection(m_select.items, m_scope);
    m_binder.addRecursionLevel(m_query, m_scope, m_output);
    if (m_select.grouping != ast::Grouping::Plain)
        for (RelationColumn& column : m_output.columns)
            column.nullable = true;

    const QString rows = (m_select.distinct ? "SELECT DISTINCT " : "SELECT ") + m_output.sql() + clauses;
    const QString limit = m_binder.limit(m_select.top, rows, m_scope.parent) + m_binder.page(m_query, m_scope.parent);
    QStringList keys = namedOrder();
    if (m_select.top.withTies && keys.isEmpty())
        failAt(m_query.position, mistake::syntax,
               "The TOP N WITH TIES clause is not allowed without an ORDER BY clause.");
    if (!m_select.top.withTies && (order == RowOrder::Observed || !limit.isEmpty()))
        keys += naturalOrder();
    const QString sql = rows + orderClause(keys) + limit + locks();
    // A table that is ordered by its own ORDER BY must not be sorted again by those who read it.
    const bool hasKey = order == RowOrder::Observed || m_query.orderBy.empty();
    BoundQuery result{sql, m_output.columns, hasKey ? key() : std::vector<int>(), collationOf(m_output.values)};
    if (result.collation == Collation::Turkish)
        return result;
    return m_binder.mapped(std::move(result), [](const Code& column, int) {
        return column.type.isText() ? plainText(plain(column), column.type) : column;
    });
}

QString SelectBinder::groupBy() {
    const std::vector<ast::ExprPtr>& items = m_select.groupBy;
    if (items.empty())
        return {};
    // Small keys first, since a larger one may contain them.
    std::vector<size_t> bySize(items.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](size_t a, size_t b) { return items[a]->height < items[b]->height; });
    m_groups.resize(items.size());
    for (const size_t index : bySize) {
        const Code key = m_groups[index] = m_binder.value(*items[index], m_scope);
        if (key.type.isText() && key.form != TextForm::Collated && !key.literal)
            m_scope.groupKeys.insert(key.sql, comparable(key));
    }
    QStringList keys;
    for (const Code& key : m_groups)
        keys << asKey(key);
    if (m_select.grouping == ast::Grouping::Plain)
        return " GROUP BY " + keys.join(", ");
    for (Source& source : m_scope.sources)
        source.outer = true;
    return (m_select.grouping == ast::Grouping::Rollup ? " GROUP BY ROLLUP (" : " GROUP BY CUBE (") + keys.join(", ") +
           ')';
}

std::optional<int> SelectBinder::outputNamedBy(const ast::Expr& item) const {
    const int count = int(m_output.columns.size());
    if (item.kind == ExprKind::Integer) {
        const int place = item.text.toInt();
        if (place < 1 || place > count)
            failAt(item.position, mistake::orderPosition,
                   QString("The ORDER BY position number %1 is out of range of the number of items in the select list.")
                       .arg(item.text));
        return place - 1;
    }
    if (item.kind != ExprKind::Column || !item.qualifier.isEmpty())
        return {};
    std::optional<int> found;
    for (int i = 0; i < count; ++i) {
        if (!sameName(m_output.columns[i].name, item.text))
            continue;
        if (found && m_output.values[*found].sql != m_output.values[i].sql)
            failAt(item.position, mistake::ambiguousColumn, QString("Ambiguous column name '%1'.").arg(item.text));
        found = found.value_or(i);
    }
    return found;
}

QStringList SelectBinder::namedOrder() {
    QStringList keys;
    const Codes& outputs = m_output.values;
    for (const ast::OrderItem& item : m_query.orderBy) {
        std::optional<int> output = outputNamedBy(*item.value);
        const Code key = output ? outputs[*output] : m_binder.value(*item.value, m_scope);
        const auto same =
            std::find_if(outputs.begin(), outputs.end(), [&](const Code& other) { return other.sql == key.sql; });
        if (!output && same != outputs.end())
            output = int(same - outputs.begin());
        if (!output && m_select.distinct)
            failAt(item.value->position, mistake::orderByNotDistinct,
                   "ORDER BY items must appear in the select list if SELECT DISTINCT is specified.");
        keys << sortKey(output ? QString::number(*output + 1) : asKey(key), item.descending, key.nullable);
        m_sorted << key.sql;
    }
    return keys;
}

/// The order that SQL Server's storage gives where ORDER BY leaves it open: by key, by group, or by the distinct
/// values.
QStringList SelectBinder::naturalOrder() const {
    QStringList keys;
    if (m_select.distinct) {
        for (size_t i = 0; i < m_output.values.size(); ++i)
            if (const Code& value = m_output.values[i]; isSortable(value.type) && !m_sorted.contains(value.sql))
                keys << sortKey(QString::number(i + 1), false, value.nullable);
        return keys;
    }
    if (m_query.orderBy.empty())
        keys = m_scope.windowOrder;
    if (isSummary()) {
        for (const Code& group : m_groups) {
            if (m_select.grouping != ast::Grouping::Plain) // a total follows its rows
                keys << "GROUPING(" + asKey(group) + ')';
            keys << sortKey(asKey(group), false, group.nullable);
        }
        return keys;
    }
    const Codes columns = m_scope.keyColumns();
    // Rows that are picked from the end, or by the key alone, are those of an index read backwards.
    const auto isKey = [&](const QString& sql) {
        return std::any_of(columns.begin(), columns.end(), [&](const Code& c) { return c.sql == sql; });
    };
    const bool backwards = !m_query.orderBy.empty() && m_query.orderBy.back().descending &&
                           (m_select.top.count || std::all_of(m_sorted.begin(), m_sorted.end(), isKey));
    for (const Code& column : columns)
        if (!m_sorted.contains(column.sql))
            keys << sortKey(column.sql, backwards, column.nullable);
    return keys;
}

std::vector<int> SelectBinder::key() const {
    std::vector<int> places;
    if (m_scope.sources.empty())
        return places;
    const Source& first = m_scope.sources.front();
    const Codes& outputs = m_output.values;
    for (const int column : first.relation->key) {
        const QString sql = first.read(column).sql;
        const auto found =
            std::find_if(outputs.begin(), outputs.end(), [&](const Code& output) { return output.sql == sql; });
        if (found == outputs.end())
            return {};
        places.push_back(int(found - outputs.begin()));
    }
    return places;
}

/// Locks single rows where PostgreSQL can tell them, and otherwise the table.
QString SelectBinder::locks() {
    QStringList aliases;
    for (const Source& source : m_scope.sources) {
        const bool knowsRows =
            source.relation->isTable && !source.outer && !isSummary() && !m_select.distinct && !m_scope.windows;
        if (source.lock == ast::LockHint::Rows && knowsRows)
            aliases << source.alias;
        else if (source.lock != ast::LockHint::None)
            m_binder.lockTable(*source.relation);
    }
    return aliases.isEmpty() ? QString() : " FOR UPDATE OF " + aliases.join(", ");
}

} // namespace kavrel::sql
