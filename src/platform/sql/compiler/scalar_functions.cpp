#include "platform/sql/compiler/builtins.h"
#include "platform/sql/compiler/conversions.h"
#include "platform/sql/compiler/operators.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <QHash>

#include <map>

namespace kavrel::sql {
namespace {

constexpr int anyNumber = 254;
constexpr int longText = 8000;

// Result types that follow the first argument.
constexpr Type likeFirst{TypeKind::Null, 0};

constexpr Type integer{TypeKind::Int};
constexpr Type floating{TypeKind::Float};
constexpr Type dateTime{TypeKind::DateTime};
constexpr Type date{TypeKind::Date};

/// A function that is one PostgreSQL expression over converted arguments.
struct Simple {
    /// A letter an argument: text, searched text, integer, length (an integer that is not negative), float, date-time.
    const char* parameters;
    Type result;
    const char16_t* sql;
    QStringList defaults; ///< of the last arguments
};

const QHash<QString, Simple>& simpleFunctions() {
    static const QHash<QString, Simple> functions{
        {"ASCII", {"t", integer, u"tsql.ascii_of({0})"}},
        {"CHAR", {"i", {TypeKind::VarChar, 1}, u"tsql.char_of({0})"}},
        {"CHARINDEX", {"ssi", integer, u"tsql.charindex({0}, {1}, {2})", {"1"}}},
        {"LEN", {"t", integer, u"length(rtrim({0}))"}},
        {"LOWER", {"t", likeFirst, u"tsql.lower({0})"}},
        {"LTRIM", {"t", likeFirst, u"ltrim({0})"}},
        {"NCHAR", {"i", {TypeKind::NVarChar, 1}, u"tsql.nchar_of({0})"}},
        {"PARSENAME", {"ti", likeFirst, u"nullif(btrim(split_part({0}, '.', - nullif({1}, 0)), '[]'), '')"}},
        {"PATINDEX", {"ss", integer, u"tsql.patindex({0}, {1})"}},
        {"QUOTENAME", {"tt", {TypeKind::NVarChar, 258}, u"tsql.quotename({0}, {1})", {"'['"}}},
        {"REVERSE", {"t", likeFirst, u"reverse({0})"}},
        {"RTRIM", {"t", likeFirst, u"rtrim({0})"}},
        {"SPACE", {"i", {TypeKind::VarChar, longText}, u"tsql.replicate(' ', {0}, 8000)"}},
        {"STR", {"fii", {TypeKind::VarChar, longText}, u"tsql.str({0}, {1}, {2})", {"10", "0"}}},
        {"TRANSLATE", {"ttt", likeFirst, u"translate({0}, {1}, {2})"}},
        {"TRIM", {"t", likeFirst, u"btrim({0})"}},
        {"UNICODE", {"t", integer, u"nullif(ascii({0}), 0)"}},
        {"UPPER", {"t", likeFirst, u"tsql.upper({0})"}},

        {"ACOS", {"f", floating, u"acos({0})"}},
        {"ASIN", {"f", floating, u"asin({0})"}},
        {"ATAN", {"f", floating, u"atan({0})"}},
        {"ATN2", {"ff", floating, u"atan2({0}, {1})"}},
        {"COS", {"f", floating, u"cos({0})"}},
        {"COT", {"f", floating, u"cot({0})"}},
        {"DEGREES", {"f", floating, u"degrees({0})"}},
        {"EXP", {"f", floating, u"exp({0})"}},
        {"LOG", {"ff", floating, u"(ln({0}) / ln({1}))", {"exp(1::float8)"}}},
        {"LOG10", {"f", floating, u"log({0})"}},
        {"PI", {"", floating, u"pi()"}},
        {"RADIANS", {"f", floating, u"radians({0})"}},
        {"SIN", {"f", floating, u"sin({0})"}},
        {"SQRT", {"f", floating, u"sqrt({0})"}},
        {"SQUARE", {"f", floating, u"power({0}, 2)"}},
        {"TAN", {"f", floating, u"tan({0})"}},

        {"CURRENT_TIMESTAMP", {"", dateTime, u"tsql.ticks_of(statement_timestamp()::timestamp)"}},
        {"DATEFROMPARTS", {"iii", date, u"make_date({0}, {1}, {2})"}},
        {"DATETIMEFROMPARTS",
         {"iiiiiii", dateTime, u"tsql.ticks_of(make_timestamp({0}, {1}, {2}, {3}, {4}, {5} + {6} / 1000.0))"}},
        {"DAY", {"d", integer, u"date_part('day', {0})::int4"}},
        {"EOMONTH",
         {"di",
          date,
          u"((tsql.date_add(date_trunc('month', {0}), {1}, INTERVAL '1 month', 2629746, 'date') + INTERVAL '1 month')::date - 1)",
          {"0"}}},
        {"GETDATE", {"", dateTime, u"tsql.ticks_of(statement_timestamp()::timestamp)"}},
        {"GETUTCDATE", {"", dateTime, u"tsql.ticks_of(timezone('UTC', statement_timestamp()))"}},
        {"MONTH", {"d", integer, u"date_part('month', {0})::int4"}},
        {"SYSDATETIME", {"", Type::fractional(TypeKind::DateTime2), u"statement_timestamp()::timestamp"}},
        {"SYSUTCDATETIME", {"", Type::fractional(TypeKind::DateTime2), u"timezone('UTC', statement_timestamp())"}},
        {"YEAR", {"d", integer, u"date_part('year', {0})::int4"}},

        {"NEWID", {"", {TypeKind::UniqueIdentifier}, u"gen_random_uuid()"}},
        {"NEWSEQUENTIALID", {"", {TypeKind::UniqueIdentifier}, u"gen_random_uuid()"}},
    };
    return functions;
}

/// Refuses a TEXT, NTEXT, XML or IMAGE where the function takes only a text of up to MAX.
void requireShortText(const BuiltinCall& call, size_t argument) {
    if (argument >= call.arguments.size())
        return;
    const TypeKind kind = call.arguments[argument].type.kind;
    if (kind == TypeKind::Text || kind == TypeKind::NText || kind == TypeKind::Xml || kind == TypeKind::Image)
        failAt(call.arguments[argument].position, mistake::argumentType,
               QString("Argument data type %1 is invalid for argument %2 of %3 function.")
                   .arg(typeName(kind))
                   .arg(argument + 1)
                   .arg(call.name.toLower()));
}

/// The functions that take no TEXT, NTEXT or IMAGE, and those of their arguments that are texts.
const QHash<QString, std::vector<size_t>>& shortTextArguments() {
    static const QHash<QString, std::vector<size_t>> arguments{
        {"LEFT", {0}},  {"RIGHT", {0}}, {"LTRIM", {0}},   {"RTRIM", {0}},     {"TRIM", {0}},     {"LEN", {0}},
        {"LOWER", {0}}, {"UPPER", {0}}, {"REVERSE", {0}}, {"REPLICATE", {0}}, {"STUFF", {0, 3}}, {"REPLACE", {0, 1, 2}},
    };
    return arguments;
}

/// A TEXT, NTEXT, XML or IMAGE never converts to a number by itself.
void requireNumberLike(const Code& value) {
    const TypeKind kind = value.type.kind;
    if (kind == TypeKind::Text || kind == TypeKind::NText || kind == TypeKind::Xml || kind == TypeKind::Image)
        failAt(value.position, mistake::typeClash,
               QString("Operand type clash: %1 is incompatible with int.").arg(typeName(kind)));
}

QString argumentAs(char letter, const Code& value, Collation collation = Collation::Turkish) {
    if (letter == 'i' || letter == 'l')
        requireNumberLike(value);
    switch (letter) {
    case 't':
        return plain(asText(value));
    case 's':
        return folded(asText(value), collation);
    case 'i':
        return convert(value, integer).sql;
    case 'l':
        return value.type == integer && value.literal && value.literal->toInt() >= 0
                   ? value.sql
                   : "tsql.checked_length(" + convert(value, integer).sql + ')';
    case 'f':
        return convert(value, floating).sql;
    default:
        return asMoment(value).sql;
    }
}

Code callSimple(const Simple& function, const BuiltinCall& call) {
    const int count = int(strlen(function.parameters));
    const int required = count - int(function.defaults.size());
    call.require(required, count);
    const Collation collation = collationOf(call.arguments);
    // DAY, MONTH and YEAR, as DATEPART, find no day in a time.
    if (function.parameters[0] == 'd' && call.arguments[0].type.kind == TypeKind::Time && call.name != u"EOMONTH")
        failAt(call.position, mistake::datePartOfType,
               QString("The datepart %1 is not supported by date function %1 for data type time.")
                   .arg(call.name.toLower()));
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments << (i < int(call.arguments.size()) ? argumentAs(function.parameters[i], call.arguments[i], collation)
                                                     : function.defaults[i - required]);
    Type type = function.result;
    if (type.isNull()) {
        const Type first = asText(call.arguments[0]).type;
        type = textLike(first, std::max(first.size, type.size));
    }
    const QString sql = fill(function.sql, arguments);
    return type.isText() ? plainText(sql, type, collation) : Code{sql, type};
}

/// LEFT, RIGHT and SUBSTRING, whose last argument is a length.
Code textPart(const BuiltinCall& call) {
    const bool isSubstring = call.name == u"SUBSTRING";
    call.require(isSubstring ? 3 : 2, isSubstring ? 3 : 2);
    const Code& length = call.arguments.back();
    const Type& given = call.arguments[0].type;
    if (isSubstring)
        for (size_t i = 0; i < 3; ++i) {
            const Type& type = call.arguments[i].type;
            const bool isValid = i == 0 ? (type.isText() || type.isBinary()) && type.kind != TypeKind::Xml
                                        : type.isNumber() || type.isNull();
            if (!isValid)
                failAt(call.arguments[i].position, mistake::argumentType,
                       QString("Argument data type %1 is invalid for argument %2 of substring function.")
                           .arg(type.isNull() ? "NULL" : typeName(type.kind))
                           .arg(i + 1));
        }
    const bool isBinary = isSubstring && given.isBinary();
    const Code whole = isBinary ? call.arguments[0] : asText(call.arguments[0]);
    const QString start = isSubstring ? argumentAs('i', call.arguments[1]) + ", " : QString();
    const QString sql =
        fill(u"{0}({1}, {2}{3})", {isSubstring ? "substr" : call.name.toLower(), isBinary ? whole.sql : plain(whole),
                                   start, argumentAs('l', length)});
    if (isBinary)
        return {sql, {TypeKind::VarBinary, whole.type.size}};
    Type type = whole.type;
    if (const int most = length.type == integer ? length.literal.value_or("0").toInt() : 0;
        most > 0 && most <= longText)
        type.size = type.size == Type::unlimited ? most : std::min(type.size, most);
    return plainText(sql, textLike(type, type.size), whole.collation);
}

/// A binary value keeps its type; any other is a text.
Code stuff(const BuiltinCall& call) {
    call.require(4, 4);
    const Code& value = call.arguments[0];
    const QString start = argumentAs('i', call.arguments[1]), count = argumentAs('i', call.arguments[2]);
    if (value.type.isBinary()) {
        const Code inserted = convert(call.arguments[3], {TypeKind::VarBinary, Type::unlimited});
        return {fill(u"tsql.stuff({0}, {1}, {2}, {3})", {value.sql, start, count, inserted.sql}),
                {TypeKind::VarBinary, value.type.size == Type::unlimited ? Type::unlimited : longText}};
    }
    const Collation collation = collationOf(call.arguments);
    const Code text = asText(value);
    return plainText(
        fill(u"tsql.stuff({0}, {1}, {2}, {3})", {plain(text), start, count, argumentAs('t', call.arguments[3])}),
        textLike(text.type, std::max(text.type.size, longText)), collation);
}

/// Cut at 8,000 bytes unless its text is a MAX.
Code replicate(const BuiltinCall& call) {
    call.require(2, 2);
    const Code text = asText(call.arguments[0]);
    const Type type = textLike(text.type, longText);
    return plainText(fill(u"tsql.replicate({0}, {1}, {2})",
                          {plain(text), argumentAs('i', call.arguments[1]), QString::number(type.size)}),
                     type, text.collation);
}

Code replace(const BuiltinCall& call) {
    call.require(3, 3);
    const Collation collation = collationOf(call.arguments);
    const Codes texts{asText(call.arguments[0]), asText(call.arguments[1]), asText(call.arguments[2])};
    const bool hasNoCase = texts[1].literal && texts[1].literal->toUpper() == texts[1].literal->toLower();
    const QString sql = fill(hasNoCase ? u"replace({0}, {1}, {2})" : u"tsql.replace({0}, {1}, {2}, '{3}')",
                             {plain(texts[0]), plain(texts[1]), plain(texts[2]), collationName(collation)});
    return plainText(sql, textLike(commonType(texts[0].type, texts[2].type), longText), collation);
}

Code concat(const BuiltinCall& call) {
    call.require(2, anyNumber);
    QStringList parts;
    Type common = Type::varChar(1);
    qint64 size = 0;
    for (const Code& argument : call.arguments) {
        const Code text = asText(argument);
        parts << plain(text);
        common = commonType(common, text.type);
        size += text.type.size;
    }
    if (call.name == u"CONCAT_WS")
        return plainText("concat_ws(" + parts.join(", ") + ')', textLike(common, longText));
    return plainText("(coalesce(" + parts.join(", '') || coalesce(") + ", ''))", textLike(common, size));
}

Code dataLength(const BuiltinCall& call) {
    call.require(1, 1);
    const Code& value = call.arguments[0];
    if (value.type.isText())
        return {fill(u"(length({0}) * {1})", {plain(value), isUnicode(value.type) ? "2" : "1"}), integer};
    if (value.type.isBinary())
        return {"length(" + value.sql + ')', integer};
    using enum TypeKind;
    static const std::map<TypeKind, int> bytes{
        {Bit, 1},  {TinyInt, 1}, {SmallInt, 2},      {Int, 4},     {SmallMoney, 4},       {Real, 4},
        {Date, 3}, {Time, 5},    {SmallDateTime, 4}, {Decimal, 9}, {UniqueIdentifier, 16}};
    const auto found = bytes.find(value.type.kind);
    return {fill(u"(CASE WHEN {0} IS NOT NULL THEN {1} END)",
                 {value.sql, QString::number(found == bytes.end() ? 8 : found->second)}),
            integer};
}

Code format(const BuiltinCall& call) {
    call.require(2, 3);
    const Code& value = call.arguments[0];
    const bool isDate = value.type.isTemporal();
    if (!isDate && !value.type.isNumber() && !value.type.isNull())
        failOperand(value, call.name);
    return plainText(fill(isDate ? u"tsql.format_date({0}, {1}, {2})" : u"tsql.format_number({0}::numeric, {1}, {2})",
                          {isDate ? argumentAs('d', value) : value.sql, argumentAs('t', call.arguments[1]),
                           call.arguments.size() > 2 ? argumentAs('t', call.arguments[2]) : "tsql.culture()"}),
                     textLike({TypeKind::NVarChar}, longText));
}

Code isNumeric(const BuiltinCall& call) {
    call.require(1, 1);
    return {"tsql.isnumeric(" + argumentAs('t', call.arguments[0]) + ')', integer};
}

Code isDate(const BuiltinCall& call) {
    call.require(1, 1);
    return {fill(u"coalesce(tsql.to_datetime(nullif(btrim({0}), ''), 0, true) >= DATE '1753-01-01', false)::int4",
                 {argumentAs('t', call.arguments[0])}),
            integer};
}

/// The first argument of a function whose result has that argument's type.
Code numberArgument(const BuiltinCall& call) {
    const Code& value = call.arguments[0];
    if (value.type.isInteger() || value.type.isNull())
        return convert(value, {std::max(value.type.kind, TypeKind::Int)});
    return value.type.isDecimal() ? value : convert(value, floating);
}

/// ABS, SIGN, CEILING and FLOOR.
Code ofNumber(const BuiltinCall& call) {
    call.require(1, 1);
    const Code number = numberArgument(call);
    Type type = number.type;
    if (call.name == u"CEILING" || call.name == u"FLOOR") {
        if (type.isInteger())
            return number;
        if (type.kind == TypeKind::Decimal)
            type.scale = 0;
    } else if (call.name == u"SIGN" && type.kind == TypeKind::Decimal && type.size > 0 && type.size == type.scale) {
        type = commonType(type, {TypeKind::Bit});
    }
    return {fill(u"{0}({1})::{2}", {call.name.toLower(), number.sql, postgresType(type)}), type};
}

Code round(const BuiltinCall& call) {
    call.require(2, 3);
    const Code number = numberArgument(call);
    const QStringList arguments{number.sql, argumentAs('i', call.arguments[1]),
                                call.arguments.size() > 2 ? argumentAs('i', call.arguments[2]) : "0"};
    const QString sql = fill(
        arguments[2] == u"0" ? u"round({0}::numeric, {1})"
                             : u"(CASE WHEN {2} = 0 THEN round({0}::numeric, {1}) ELSE trunc({0}::numeric, {1}) END)",
        arguments);
    Type type = number.type;
    if (type.kind != TypeKind::Decimal || type.size <= 0)
        return {sql + "::" + postgresType(type), type};
    // Rounding up to a length that is not negative can need one more digit; rounding to tens, hundreds and so on
    // keeps the argument's digits, and overflows beyond them.
    const QString kept = sql + "::" + postgresType(type);
    type.size = std::min(type.size + 1, maxPrecision);
    const Code& length = call.arguments[1];
    const std::optional<int> known =
        length.literal && length.type.isInteger() ? std::optional(length.literal->toInt()) : std::nullopt;
    if (known)
        return {(*known < 0 ? kept : sql) + "::" + postgresType(type), type};
    return {fill(u"(CASE WHEN {0} < 0 THEN {1} ELSE {2} END)::{3}", {arguments[1], kept, sql, postgresType(type)}),
            type};
}

Code power(const BuiltinCall& call) {
    call.require(2, 2);
    const Code base = numberArgument(call);
    const Type type = base.type.kind == TypeKind::Decimal && base.type.size > 0
                          ? Type::decimal(maxPrecision, base.type.scale)
                          : base.type;
    return convert({fill(u"power({0}, {1})", {argumentAs('f', base), argumentAs('f', call.arguments[1])}), floating},
                   type);
}

Code rand(const BuiltinCall& call) {
    call.require(0, 1);
    if (call.arguments.empty()) // one value for the whole statement
        return {"(SELECT random())", floating};
    return {fill(u"((hashint4({0})::float8 + 2147483648) / 4294967296)", {argumentAs('i', call.arguments[0])}),
            floating};
}

Code checksum(const BuiltinCall& call) {
    call.require(1, anyNumber);
    QStringList parts;
    for (const Code& argument : call.arguments)
        parts << (argument.type.isText() && call.name == u"CHECKSUM" ? folded(argument, argument.collation)
                                                                     : argument.sql);
    return {"hashtext(ROW(" + parts.join(", ") + ")::text COLLATE \"C\")", integer};
}

Code isNull(const BuiltinCall& call) {
    call.require(2, 2);
    const Code& value = call.arguments[0];
    if (value.type.isNull())
        return call.arguments[1];
    const Code substitute = convert(call.arguments[1], value.type);
    const Alternatives both = alternatives({value, substitute});
    Code result = both.result;
    result.sql = "coalesce(" + both.sql.join(", ") + ')';
    result.nullable = call.arguments[1].nullable;
    return result;
}

Code coalesce(const BuiltinCall& call) {
    call.require(2, anyNumber);
    Alternatives all = alternatives(call.arguments);
    all.result.sql = "coalesce(" + all.sql.join(", ") + ')';
    return all.result;
}

Code nullIf(const BuiltinCall& call) {
    call.require(2, 2);
    const Code& value = call.arguments[0];
    const Code& other = call.arguments[1];
    const QStringList operands = comparands(call.arguments);
    Code result{.type = value.type, .collation = collationOf(call.arguments)};
    if ((value.type.isText() && other.type.isText()) || (value.type.isNumber() && other.type.isInteger()))
        result.sql = fill(u"nullif({0}, {1})::{2}", operands + QStringList{postgresType(value.type)});
    else
        result.sql = fill(u"(CASE WHEN {0} = {1} THEN NULL ELSE {2} END)", operands + QStringList{stored(value)});
    return result;
}

Code choose(const BuiltinCall& call) {
    call.require(2, anyNumber);
    Alternatives all = alternatives({call.arguments.begin() + 1, call.arguments.end()});
    all.result.sql = fill(u"((ARRAY[{0}])[{1}])", {all.sql.join(", "), argumentAs('i', call.arguments[0])});
    return all.result;
}

} // namespace

void BuiltinCall::require(int least, int most) const {
    const int count = int(arguments.size());
    if (count < least || count > most)
        failAt(position, mistake::argumentCount,
               QString("The %1 function requires %2 argument(s).")
                   .arg(name, least == most ? QString::number(least) : QString("%1 to %2").arg(least).arg(most)));
}

using Special = QHash<QString, Code (*)(const BuiltinCall&)>;

static const Special& specialFunctions() {
    static const Special special{
        {"ABS", ofNumber},          {"BINARY_CHECKSUM", checksum},
        {"CEILING", ofNumber},      {"CHECKSUM", checksum},
        {"CHOOSE", choose},         {"COALESCE", coalesce},
        {"CONCAT", concat},         {"CONCAT_WS", concat},
        {"DATALENGTH", dataLength}, {"FLOOR", ofNumber},
        {"FORMAT", format},         {"ISDATE", isDate},
        {"ISNULL", isNull},         {"ISNUMERIC", isNumeric},
        {"LEFT", textPart},         {"NULLIF", nullIf},
        {"POWER", power},           {"RAND", rand},
        {"REPLACE", replace},       {"REPLICATE", replicate},
        {"RIGHT", textPart},        {"ROUND", round},
        {"SIGN", ofNumber},         {"STUFF", stuff},
        {"SUBSTRING", textPart},
    };
    return special;
}

bool isScalarFunction(const QString& name) {
    return specialFunctions().contains(name) || simpleFunctions().contains(name);
}

std::optional<Code> scalarFunction(const BuiltinCall& call) {
    if (const auto checked = shortTextArguments().constFind(call.name); checked != shortTextArguments().cend())
        for (const size_t argument : *checked)
            requireShortText(call, argument);
    if (const auto function = specialFunctions().value(call.name))
        return function(call);
    const auto found = simpleFunctions().find(call.name);
    return found == simpleFunctions().end() ? std::optional<Code>() : callSimple(*found, call);
}

} // namespace kavrel::sql
