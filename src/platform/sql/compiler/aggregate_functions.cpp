#include "platform/sql/compiler/builtins.h"
#include "platform/sql/compiler/conversions.h"
#include "platform/sql/compiler/operators.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <QHash>

namespace kavrel::sql {
namespace {

constexpr int leastAverageScale = 6;

struct Call : BuiltinCall, Aggregation {
    QString applied(const QString& function, const QString& operands) const {
        return fill(u"({0}({1}{2}{3}){4})", {function, distinct ? "DISTINCT " : "", operands, order, over});
    }

    const Code& only() const {
        require(1, 1);
        return arguments[0];
    }

    Code number() const {
        if (!only().type.isNumber() && !only().type.isNull())
            failOperand(only(), name.toLower());
        return only().type.isFloat() ? convert(only(), {TypeKind::Float}) : only();
    }
};

Code count(const Call& call) {
    call.require(0, 1);
    const Type type{call.name == u"COUNT" ? TypeKind::Int : TypeKind::BigInt};
    const QString sql = call.applied("count", call.arguments.empty() ? "*" : comparable(call.only()));
    return {sql + "::" + postgresType(type), type};
}

Type totalType(const Type& type) {
    if (type.kind == TypeKind::Decimal)
        return Type::decimal(type.size > 0 ? maxPrecision : 0, type.scale);
    if (type.isDecimal())
        return {TypeKind::Money, 0, type.scale};
    return {std::max(type.kind, TypeKind::Int)};
}

Code sum(const Call& call) {
    const Code number = call.number();
    const Type type = totalType(number.type);
    const QString sql = call.applied("sum", number.sql);
    return {type.isInteger() ? sql + "::" + postgresType(type) : sql, type};
}

Code average(const Call& call) {
    const Code number = call.number();
    Type type = totalType(number.type);
    if (type.isFloat() || (type.kind == TypeKind::Decimal && type.size == 0))
        return {call.applied("avg", number.sql), type};
    if (type.kind == TypeKind::Decimal)
        type.scale = std::max(type.scale, leastAverageScale);
    // PostgreSQL divides to as many decimals as the values have, and T-SQL cuts the quotient.
    const QString precise =
        fill(u"round({0}::numeric, {1})", {number.sql, QString::number(type.scale + leastAverageScale)});
    return {
        fill(u"trunc({0}, {1})::{2}", {call.applied("avg", precise), QString::number(type.scale), postgresType(type)}),
        type};
}

Code extreme(const Call& call) {
    const Code& value = call.only();
    const QString function = call.name.toLower();
    if (value.type.kind == TypeKind::UniqueIdentifier)
        return {call.applied(function, value.sql + "::text") + "::uuid", value.type};
    if (value.type.isBinary())
        return {"decode(" + call.applied(function, "encode(" + value.sql + ", 'hex')") + ", 'hex')", value.type};
    return {call.applied(function, comparable(value)), value.type, TextForm::Padded, value.collation};
}

Code statistic(const Call& call) {
    static const QHash<QString, QString> functions{
        {"STDEV", "stddev_samp"}, {"STDEVP", "stddev_pop"}, {"VAR", "var_samp"}, {"VARP", "var_pop"}};
    const Type type{TypeKind::Float};
    return {call.applied(functions[call.name], convert(call.number(), type).sql), type};
}

Code joinedTexts(const Call& call) {
    call.require(2, 2);
    const Code text = asText(call.arguments[0]);
    const QString separator = plain(asText(call.arguments[1]));
    return plainText(call.applied("string_agg", plain(text) + ", " + separator),
                     textLike(text.type, std::numeric_limits<int>::max()));
}

Code grouping(const Call& call) { return {"GROUPING(" + comparable(call.only()) + ')', {TypeKind::Int}}; }

Code rank(const Call& call) {
    call.require(0, 0);
    const bool isFraction = call.name == u"PERCENT_RANK" || call.name == u"CUME_DIST";
    return {call.applied(call.name.toLower(), {}), {isFraction ? TypeKind::Float : TypeKind::BigInt}};
}

Code tile(const Call& call) {
    return {call.applied("ntile", convert(call.only(), {TypeKind::Int}).sql) + "::int8", {TypeKind::BigInt}};
}

/// LAG, LEAD, FIRST_VALUE and LAST_VALUE.
Code otherRow(const Call& call) {
    call.require(1, call.name.endsWith(u"VALUE") ? 1 : 3);
    const Code value = call.arguments[0].type.isNull() ? nullOf({TypeKind::Int}) : call.arguments[0];
    QStringList operands{stored(value)};
    if (call.arguments.size() > 1)
        operands << convert(call.arguments[1], {TypeKind::Int}).sql;
    if (call.arguments.size() > 2)
        operands << stored(convert(call.arguments[2], value.type));
    return {call.applied(call.name.toLower(), operands.join(", ")), value.type};
}

using Functions = QHash<QString, Code (*)(const Call&)>;

const Functions& aggregates() {
    static const Functions functions{{"AVG", average},       {"COUNT", count},      {"COUNT_BIG", count},
                                     {"GROUPING", grouping}, {"MAX", extreme},      {"MIN", extreme},
                                     {"STDEV", statistic},   {"STDEVP", statistic}, {"STRING_AGG", joinedTexts},
                                     {"SUM", sum},           {"VAR", statistic},    {"VARP", statistic}};
    return functions;
}

const Functions& windowFunctions() {
    static const Functions functions{{"CUME_DIST", rank}, {"DENSE_RANK", rank},     {"FIRST_VALUE", otherRow},
                                     {"LAG", otherRow},   {"LAST_VALUE", otherRow}, {"LEAD", otherRow},
                                     {"NTILE", tile},     {"PERCENT_RANK", rank},   {"RANK", rank},
                                     {"ROW_NUMBER", rank}};
    return functions;
}

} // namespace

bool isAggregate(const QString& name) { return aggregates().contains(name); }

bool isWindowFunction(const QString& name) { return windowFunctions().contains(name); }

std::optional<Code> aggregateFunction(const BuiltinCall& call, const Aggregation& aggregation) {
    if (const auto function = aggregates().value(call.name))
        return function({call, aggregation});
    const auto function = windowFunctions().value(call.name);
    if (!function)
        return {};
    if (aggregation.over.isEmpty())
        failAt(call.position, mistake::missingOver,
               QString("The function '%1' must have an OVER clause.").arg(call.name));
    return function({call, aggregation});
}

} // namespace kavrel::sql
