#include "platform/sql/routines/single_row.h"

namespace kavrel::sql {
namespace {

void collectConditions(const ast::ExprPtr& condition, std::vector<const ast::Expr*>& conditions) {
    if (condition->kind != ast::ExprKind::And) {
        conditions.push_back(condition.get());
        return;
    }
    for (const ast::ExprPtr& operand : condition->operands)
        collectConditions(operand, conditions);
}

/// The type of a literal or a variable, which is the same for every row; nothing else counts as fixed.
std::optional<Type> fixedValueType(const ast::Expr& value, Environment& environment) {
    switch (value.kind) {
    case ast::ExprKind::Null:
        return Type{TypeKind::Null};
    case ast::ExprKind::Integer:
        return Type{TypeKind::Int};
    case ast::ExprKind::Decimal:
        return Type::decimal(38, 0);
    case ast::ExprKind::String:
        return value.type;
    case ast::ExprKind::Variable:
        if (const auto variable = environment.variable(value.text))
            return variable->type;
        return {};
    default:
        return {};
    }
}

/// Two different keys can only both equal the value when a comparison loses a difference: an integer key compared
/// as a float, or a text key compared as a number (' 1' and '1'). Texts compare in the key's own collation, which
/// its index keeps.
bool keepsKeysApart(const Type& key, const Type& value) {
    if (value.isNull())
        return true;
    if (key.isInteger())
        return value.isInteger() || value.isDecimal();
    return key.isText() && value.isText();
}

const RelationColumn* keyColumnNamed(const Relation& table, const ast::Expr& column, const QString& alias) {
    if (column.kind != ast::ExprKind::Column ||
        !(column.qualifier.isEmpty() || foldName(column.qualifier) == foldName(alias)))
        return nullptr;
    for (const int key : table.key)
        if (foldName(table.columns[key].name) == foldName(column.text))
            return &table.columns[key];
    return nullptr;
}

} // namespace

bool givesOneRowAtMost(const ast::Query& query, Environment& environment) {
    const auto* select = std::get_if<ast::Select>(&query.body);
    if (!select || !query.with.empty() || query.forXml || !select->from || !select->where ||
        select->grouping != ast::Grouping::Plain)
        return false;
    const auto* named = std::get_if<ast::NamedTable>(&select->from->node);
    if (!named || named->name.name.startsWith('@') || named->name.name.startsWith('#'))
        return false;
    const RelationPtr table = environment.relation(named->name);
    if (!table || !table->isTable || table->key.empty())
        return false;

    const QString alias = select->from->alias.isEmpty() ? named->name.name : select->from->alias;
    std::vector<const ast::Expr*> conditions;
    collectConditions(select->where, conditions);
    QSet<QString> fixed;
    for (const ast::Expr* condition : conditions) {
        if (condition->kind != ast::ExprKind::Compare || condition->text != u"=")
            continue;
        for (const auto& [column, value] : {std::pair{condition->operands[0], condition->operands[1]},
                                            std::pair{condition->operands[1], condition->operands[0]}}) {
            const RelationColumn* key = keyColumnNamed(*table, *column, alias);
            const auto valueType = key ? fixedValueType(*value, environment) : std::nullopt;
            if (valueType && keepsKeysApart(key->type, *valueType))
                fixed.insert(foldName(key->name));
        }
    }
    return std::ranges::all_of(table->key, [&](int key) { return fixed.contains(foldName(table->columns[key].name)); });
}

} // namespace kavrel::sql
