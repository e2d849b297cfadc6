#include "platform/sql/compiler/binder.h"
#include "platform/sql/compiler/builtins.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using ast::Expr;
using ast::ExprKind;

namespace {

constexpr QStringView sundayFirst = u"7";

std::optional<Code> systemFunction(const BuiltinCall& call, Environment& environment) {
    std::vector<TypedSql> arguments;
    for (const Code& argument : call.arguments)
        arguments.push_back({argument.type.isText() ? plain(argument) : argument.sql, argument.type});
    const std::optional<TypedSql> result = environment.systemFunction(call.name, arguments);
    if (!result)
        return {};
    return Code{'(' + result->sql + ")::" + postgresType(result->type), result->type};
}

} // namespace

Code Binder::call(const Expr& call, Scope& scope) {
    if (!call.qualifier.isEmpty())
        return userCall(call, scope);
    BuiltinCall builtin{foldName(call.text), {}, call.position};
    std::span<const ast::ExprPtr> operands = call.operands;

    if (builtin.name == u"IIF" && operands.size() == 3)
        return caseValue({.kind = ExprKind::Case, .position = call.position, .operands = call.operands}, scope);
    if (takesDatePart(builtin.name) && !operands.empty()) {
        builtin.arguments = values(operands.subspan(1), scope);
        return datePartFunction(builtin, operands[0]->text, [&] {
            return m_environment.variable("@@DATEFIRST") ? variable("@@DATEFIRST", call.position).sql
                                                         : sundayFirst.toString();
        });
    }
    if (builtin.name == u"IDENTITY")
        failAt(call.position, mistake::syntax, "The IDENTITY function can only be a column of SELECT INTO.");
    if (builtin.name.startsWith(u"COUNT") && operands.size() == 1 && operands[0]->kind == ExprKind::Star)
        operands = {};
    if (std::any_of(operands.begin(), operands.end(),
                    [](const auto& operand) { return operand->kind == ExprKind::Default; }))
        return userCall(call, scope);
    builtin.arguments = values(operands, scope);

    Aggregation aggregation{.distinct = call.distinct};
    if (call.window && builtin.name == u"STRING_AGG")
        aggregation.order = orderKeys(call.window->orderBy, scope);
    else if (call.window)
        aggregation.over = window(*call.window, scope);
    if (std::optional<Code> result = aggregateFunction(builtin, aggregation)) {
        (aggregation.over.isEmpty() ? scope.aggregates : scope.windows) = true;
        return std::move(*result);
    }
    if (call.window || call.distinct)
        failAt(call.position, mistake::syntax, QString("'%1' is not an aggregate or window function.").arg(call.text));
    if (std::optional<Code> result = scalarFunction(builtin))
        return std::move(*result);
    if (std::optional<Code> result = systemFunction(builtin, m_environment))
        return std::move(*result);
    return userCall(call, scope);
}

Code Binder::userCall(const Expr& call, Scope& scope) {
    const ast::ObjectName name{{}, call.qualifier, call.text, call.position};
    const UserFunctionPtr function = m_environment.function(name);
    if (!function && call.qualifier.isEmpty())
        failAt(call.position, mistake::unknownFunction,
               QString("'%1' is not a recognized built-in function name.").arg(call.text));
    if (!function || function->returns.isNull())
        failAt(call.position, mistake::unknownUserFunction,
               QString("Cannot find the scalar function \"%1.%2\".").arg(call.qualifier, call.text));
    return {function->sql + userArguments(*function, name, call.operands, scope), function->returns};
}

QString Binder::userArguments(const UserFunction& function, const ast::ObjectName& name,
                              std::span<const ast::ExprPtr> arguments, Scope& scope) {
    if (arguments.size() < function.parameters.size())
        failAt(name.position, mistake::tooFewArguments,
               QString("An insufficient number of arguments were supplied for the function %1.").arg(name.name));
    if (arguments.size() > function.parameters.size())
        failAt(name.position, mistake::tooManyArguments,
               QString("Function %1 has too many arguments specified.").arg(name.name));
    QStringList given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const ast::VariableDefinition& parameter = function.parameters[i];
        const ast::ExprPtr& argument = arguments[i]->kind == ExprKind::Default ? parameter.value : arguments[i];
        given << stored(argument ? convert(value(*argument, scope), parameter.type) : nullOf(parameter.type));
    }
    return '(' + given.join(", ") + ')';
}

QString Binder::window(const ast::Window& window, Scope& scope) {
    QStringList partitions;
    for (const Code& key : values(window.partitionBy, scope))
        partitions << comparable(key);
    return fill(u" OVER ({0}{1} {2})", {partitions.isEmpty() ? QString() : "PARTITION BY " + partitions.join(", "),
                                        orderKeys(window.orderBy, scope), window.frame});
}

QString Binder::orderKeys(const std::vector<ast::OrderItem>& items, Scope& scope) {
    QStringList keys;
    for (const ast::OrderItem& item : items) {
        const Code key = value(*item.value, scope);
        keys << sortKey(comparable(key), item.descending, key.nullable);
    }
    return keys.isEmpty() ? QString() : " ORDER BY " + keys.join(", ");
}

} // namespace kavrel::sql
