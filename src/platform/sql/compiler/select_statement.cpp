#include "platform/sql/compiler/builtins.h"
#include "platform/sql/compiler/statements.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using ast::Expr;
using ast::ExprKind;
using ast::ExprPtr;

namespace {

CompiledStatement asStatement(BoundQuery query) {
    return {std::move(query.sql), std::move(query.columns), std::move(query.key)};
}

/// Splits values that depend on earlier rows into what the query reads and what is calculated row by row.
class RowReader {
public:
    /// The value with each part that needs the row replaced by a scratch variable.
    ExprPtr detach(const ExprPtr& value) {
        const QString function =
            value->kind == ExprKind::Call && value->qualifier.isEmpty() ? foldName(value->text) : QString();
        if (value->isCondition() && value->query) {
            const ExprPtr yes = node(ExprKind::Integer, *value, "1");
            const ExprPtr truth =
                node(ExprKind::Case, *value, {},
                     {value, yes, node(ExprKind::Not, *value, {}, {value}), node(ExprKind::Integer, *value, "0")});
            return node(ExprKind::Compare, *value, "=", {read(truth), yes});
        }
        if (value->kind == ExprKind::Column || value->query || value->window || isAggregate(function))
            return read(value);
        Expr copy = *value;
        for (size_t i = takesDatePart(function) ? 1 : 0; i < copy.operands.size(); ++i)
            copy.operands[i] = detach(copy.operands[i]);
        return syntheticExpr(std::move(copy));
    }

    ExprPtr read(const ExprPtr& value) {
        items.push_back({value});
        variables << "@#" + QString::number(items.size());
        return node(ExprKind::Variable, *value, variables.last());
    }

    std::vector<ast::SelectItem> items;
    QStringList variables;

private:
    static ExprPtr node(ExprKind kind, const Expr& at, const QString& text, std::vector<ExprPtr> operands = {}) {
        return syntheticExpr({.kind = kind, .position = at.position, .text = text, .operands = std::move(operands)});
    }
};

CompiledStatement assignments(ast::Query query, Binder& binder) {
    ast::Select& select = std::get<ast::Select>(query.body);
    QStringList variables;
    std::vector<Type> types;
    bool buildsUp = false;
    for (const ast::SelectItem& item : select.items) {
        if (item.variable.isEmpty())
            failAt(
                item.value->position, mistake::mixedAssignment,
                "A SELECT statement that assigns a value to a variable must not be combined with data-retrieval operations.");
        buildsUp |= readsVariable(*item.value, variables); // it reads what an earlier item assigned
        variables << item.variable;
        types.push_back(binder.variable(item.variable, item.value->position).type);
    }
    for (ast::SelectItem& item : select.items) {
        buildsUp |= select.from && readsVariable(*item.value, variables); // or what an earlier row assigned
        item.variable.clear();
    }
    if (!buildsUp) {
        CompiledStatement result =
            asStatement(binder.converted(binder.query(query, nullptr, RowOrder::Observed), types));
        result.assignedVariables = variables;
        return result;
    }

    RowReader reader;
    std::vector<ast::SetVariable> steps;
    for (qsizetype i = 0; i < variables.size(); ++i)
        steps.push_back({variables[i], reader.detach(select.items[i].value)});
    if (reader.items.empty())
        reader.read(syntheticExpr({.kind = ExprKind::Integer, .position = query.position, .text = "1"}));
    select.items = reader.items;
    CompiledStatement result = asStatement(binder.query(query, nullptr, RowOrder::Observed));
    result.assignedVariables = reader.variables;
    result.rowSteps = std::move(steps);
    return result;
}

bool isIdentityItem(const ast::SelectItem& item) {
    return item.value->kind == ExprKind::Call && !item.value->type.isNull();
}

/// SELECT IDENTITY(type, seed, increment) ... INTO numbers the rows in their final order.
BoundQuery numbered(ast::Query query, Binder& binder) {
    std::vector<ast::SelectItem>& items = std::get<ast::Select>(query.body).items;
    ast::SelectItem& item = *std::find_if(items.begin(), items.end(), isIdentityItem);
    const ExprPtr call = std::exchange(item.value, syntheticExpr({.position = item.value->position}));
    Scope scope;
    const auto argument = [&](size_t index) {
        return index < call->operands.size()
                   ? convert(binder.value(*call->operands[index], scope), {TypeKind::BigInt}).sql
                   : "1";
    };
    const Code number{fill(u"({0} + (row_number() OVER () - 1) * {1})", {argument(0), argument(1)}),
                      {TypeKind::BigInt}};
    BoundQuery rows = binder.query(query, nullptr, RowOrder::Observed);
    const int place = findColumn(rows.columns, item.alias);
    rows = binder.mapped(std::move(rows), [&](const Code& column, int index) {
        return index == place ? convert(number, call->type) : column;
    });
    rows.columns[place].identity = true;
    rows.columns[place].nullable = false;
    return rows;
}

} // namespace

bool readsVariable(const Expr& value, const QStringList& variables) {
    if (value.kind == ExprKind::Variable)
        return std::any_of(variables.begin(), variables.end(),
                           [&](const QString& name) { return sameName(name, value.text); });
    return std::any_of(value.operands.begin(), value.operands.end(),
                       [&](const ExprPtr& operand) { return readsVariable(*operand, variables); });
}

CompiledStatement bindSelect(const ast::SelectStatement& statement, Binder& binder) {
    const ast::Query& query = *statement.query;
    const auto* select = std::get_if<ast::Select>(&query.body);
    if (select && !statement.into && !select->items.front().variable.isEmpty())
        return assignments(query, binder);
    const bool numbers = statement.into && select && !query.forXml &&
                         std::any_of(select->items.begin(), select->items.end(), isIdentityItem);
    BoundQuery rows = numbers ? numbered(query, binder) : binder.query(query, nullptr, RowOrder::Observed);
    if (statement.into)
        binder.asRelation(statement.into->name, rows, {}, query.position); // a table's columns need names of their own
    return asStatement(std::move(rows));
}

} // namespace kavrel::sql
