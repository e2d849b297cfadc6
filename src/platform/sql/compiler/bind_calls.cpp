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
        arguments.push_back({argument.type.isText() ? plain(argument) : argument.sql, argument.type, argument.literal});
    const std::optional<TypedSql> result = environment.systemFunction(call.name, arguments);
    if (!result)
        return {};
    return Code{'(' + result->sql + ")::" + postgresType(result->type), result->type};
}

/// SQL Server's own functions that this layer lacks.
const QStringList& lackingFunctions() {
    static const QStringList lacking{"SWITCHOFFSET",
                                     "TODATETIMEOFFSET",
                                     "SYSDATETIMEOFFSET",
                                     "DATETIMEOFFSETFROMPARTS",
                                     "SQL_VARIANT_PROPERTY",
                                     "JSON_VALUE",
                                     "JSON_QUERY",
                                     "JSON_MODIFY",
                                     "ISJSON"};
    return lacking;
}

} // namespace

bool isBuiltinFunction(const QString& name) {
    return isScalarFunction(name) || isAggregate(name) || isWindowFunction(name) || takesDatePart(name) ||
           name == u"IIF" || name == u"IDENTITY" || lackingFunctions().contains(name);
}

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
        aggregation.order = orderClause(orderKeys(call.window->orderBy, scope));
    else if (call.window)
        aggregation.over = window(*call.window, builtin.name, scope);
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
    if (!function && call.qualifier.isEmpty() && lackingFunctions().contains(foldName(call.text)))
        failAt(call.position, mistake::unsupported, QString("%1 is not supported.").arg(foldName(call.text)));
    if (!function && call.qualifier.isEmpty())
        failAt(call.position, mistake::unknownFunction,
               QString("'%1' is not a recognized built-in function name.").arg(call.text));
    if (!function || function->returns.isNull())
        failAt(call.position, mistake::unknownUserFunction,
               QString("Cannot find the scalar function \"%1.%2\".").arg(call.qualifier, call.text));
    const QStringList arguments = argumentList(*function, name, call.operands, scope);
    if (function->inlined.isEmpty() || !m_environment.readsTables())
        return {function->sql + '(' + arguments.join(", ") + ')', function->returns};

    // The text holds no character 2 but in its markers; the arguments are set in after it was split.
    QString sql;
    const QStringList pieces = function->inlined.split(QChar(2));
    for (qsizetype piece = 0; piece < pieces.size(); ++piece)
        sql += piece % 2 == 0 ? pieces[piece] : '(' + arguments[pieces[piece].toInt() - 1] + ')';
    return {'(' + sql + ')', function->returns};
}

QString Binder::userArguments(const UserFunction& function, const ast::ObjectName& name,
                              std::span<const ast::ExprPtr> arguments, Scope& scope) {
    return '(' + argumentList(function, name, arguments, scope).join(", ") + ')';
}

QStringList Binder::argumentList(const UserFunction& function, const ast::ObjectName& name,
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
    return given;
}

QString Binder::window(const ast::Window& window, const QString& function, Scope& scope) {
    QStringList partitions, partitionKeys;
    for (const Code& key : values(window.partitionBy, scope)) {
        partitions << asKey(key);
        partitionKeys << sortKey(partitions.last(), false, key.nullable);
    }
    QStringList keys = orderKeys(window.orderBy, scope);
    // Where rows that tie get different results, they are taken in the order of their key.
    const bool countsRows =
        QStringList{"ROW_NUMBER", "NTILE", "LAG", "LEAD"}.contains(function) || window.frame.startsWith(u"ROWS");
    if (countsRows && !scope.grouped && !scope.aggregates)
        for (const Code& column : scope.keyColumns())
            keys << sortKey(column.sql, false, column.nullable);
    if (!keys.isEmpty())
        scope.windowOrder = partitionKeys + keys;
    return fill(u" OVER ({0}{1} {2})", {partitions.isEmpty() ? QString() : "PARTITION BY " + partitions.join(", "),
                                        orderClause(keys), window.frame});
}

QStringList Binder::orderKeys(const std::vector<ast::OrderItem>& items, Scope& scope) {
    QStringList keys;
    for (const ast::OrderItem& item : items) {
        const Code key = value(*item.value, scope);
        keys << sortKey(asKey(key), item.descending, key.nullable);
    }
    return keys;
}

} // namespace kavrel::sql
