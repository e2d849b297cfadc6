#include "platform/sql/interpreter/datum.h"

#include "platform/sql/compiler/conversions.h"
#include "platform/sql/server/server_error.h"

#include <charconv>

namespace kavrel::sql {
namespace {

constexpr int longestNVarChar = 4000;
constexpr int decimalDigits = 18; ///< of a `Decimal`
constexpr qint64 millisecondsPerDay = 86'400'000;

template <class Number>
Number numberIn(std::string_view text) {
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

/// Exact, unless it has more significant digits than a `Decimal` holds.
Value decimalIn(std::string_view text) {
    const bool negative = text.starts_with('-');
    const size_t point = std::min(text.find('.'), text.size());
    const int wholeDigits = static_cast<int>(point) - negative - (text[negative] == '0');
    if (wholeDigits > decimalDigits)
        return numberIn<double>(text);

    Decimal number{numberIn<qint64>(text.substr(negative, point - negative))};
    size_t next = point + 1;
    for (; next < text.size() && wholeDigits + number.scale < decimalDigits; ++next, ++number.scale)
        number.units = number.units * 10 + (text[next] - '0');
    if (next < text.size() && text[next] >= '5')
        ++number.units;
    return Decimal{negative ? -number.units : number.units, number.scale};
}

/// hh:mm:ss[.ffffff]
qint64 millisecondsIn(std::string_view time) {
    const int minutes = numberIn<int>(time) * 60 + numberIn<int>(time.substr(3));
    return minutes * 60'000LL + std::llround(numberIn<double>(time.substr(6)) * 1000);
}

/// yyyy-mm-dd[ hh:mm:ss[.ffffff]]
Moment momentIn(std::string_view text) {
    static const QDate dayZero(1899, 12, 30);
    const QDate date(numberIn<int>(text), numberIn<int>(text.substr(5)), numberIn<int>(text.substr(8)));
    const size_t colon = text.find(':');
    return {dayZero.daysTo(date) * millisecondsPerDay +
            (colon == text.npos ? 0 : millisecondsIn(text.substr(colon - 2)))};
}

Value valueIn(std::string_view text, const Type& type) {
    if (type.isText())
        return QString::fromUtf8(text);
    if (type.kind == TypeKind::Bit)
        return text != "0";
    if (type.isInteger() || type.isNull())
        return numberIn<qint64>(text);
    if (type.isFloat())
        return numberIn<double>(text);
    if (type.isDecimal())
        return decimalIn(text);
    if (type.isTemporal())
        return type.kind == TypeKind::Time ? Moment{millisecondsIn(text)} : momentIn(text);
    if (type.isBinary())
        return QByteArray::fromHex(QByteArray::fromRawData(text.data() + 2, text.size() - 2));
    return QString::fromUtf8(text).toUpper();
}

DataType dataTypeOf(TypeKind kind) {
    // In the order of TypeKind.
    using enum DataType;
    static constexpr DataType types[] = {
        Int,  Binary,        VarBinary, Char,    VarChar, NChar, NVarChar, UniqueIdentifier,  Image, Text,  NText,
        Bit,  TinyInt,       SmallInt,  Int,     BigInt,  Money, Money,    DataType::Decimal, Real,  Float, Time,
        Date, SmallDateTime, DateTime,  DateTime};
    return types[static_cast<int>(kind)];
}

/// One type that holds every value of a column: the widest among numbers, and text for any other mixture.
Type commonType(const std::vector<Datum>& values) {
    Type common;
    for (const auto& [type, cell] : values) {
        if (type.isNull())
            continue;
        if (common.isNull() || common.kind == type.kind || (common.isNumber() && type.isNumber()))
            common = {std::max(common.kind, type.kind), 0, std::max(common.scale, type.scale)};
        else
            common = {common.isBinary() || type.isBinary() ? TypeKind::VarBinary : TypeKind::NVarChar};
    }
    common.size = common.isDecimal() ? 38 : common.isText() || common.isBinary() ? Type::unlimited : 0;
    return common;
}

} // namespace

Datum Datum::of(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Boolean:
        return {{TypeKind::Bit}, value.toBool() ? "1" : "0"};
    case Value::Kind::Integer: {
        const qint64 number = value.toInt64();
        return {{number == static_cast<qint32>(number) ? TypeKind::Int : TypeKind::BigInt}, QByteArray::number(number)};
    }
    case Value::Kind::Float:
        if (!std::isfinite(value.toDouble()))
            throw numberedError(8115, "The supplied value is not a valid instance of data type float.");
        return {{TypeKind::Float}, QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)};
    case Value::Kind::Decimal:
        return {Type::decimal(decimalDigits + 1, value.getIf<Decimal>()->scale), value.toString().toLatin1()};
    case Value::Kind::Text: {
        const QString& text = *value.getIf<QString>();
        // PostgreSQL cannot hold a zero character.
        QByteArray bytes = text.toUtf8();
        if (bytes.contains('\0'))
            bytes.replace('\0', "");
        return {{TypeKind::NVarChar, text.size() <= longestNVarChar ? longestNVarChar : Type::unlimited},
                std::move(bytes)};
    }
    case Value::Kind::DateTime:
        return {{TypeKind::DateTime}, value.toString().toLatin1()};
    default:
        return {{TypeKind::VarBinary, Type::unlimited}, "\\x" + value.toBytes().toHex()};
    }
}

std::optional<Datum> Datum::ofLiteral(const ast::Expr& literal) {
    switch (literal.kind) {
    case ast::ExprKind::Null:
        return Datum();
    case ast::ExprKind::String:
        // PostgreSQL cannot hold a zero character, and says so.
        if (literal.text.contains(QChar(0)))
            return {};
        return Datum{literal.type, literal.text.toUtf8()};
    case ast::ExprKind::Integer: {
        bool isInt = false;
        const int number = literal.text.toInt(&isInt);
        return isInt ? std::optional(Datum::of(number)) : std::nullopt;
    }
    default:
        return {};
    }
}

std::optional<Datum> Datum::plainlyAs(const Type& target) const {
    const bool widensInteger = type.isInteger() && target.isInteger() && type.kind <= target.kind;
    if (!cell || type == target || widensInteger)
        return Datum{target, cell};
    if (auto text = convertedText(*cell, type, target))
        return Datum{target, std::move(*text)};
    return {};
}

unsigned postgresOid(const Type& type) {
    enum Oid {
        Bytea = 17,
        Int8 = 20,
        Int2 = 21,
        Int4 = 23,
        Float4 = 700,
        Float8 = 701,
        Bpchar = 1042,
        Date = 1082,
        Time = 1083,
        Timestamp = 1114,
        Numeric = 1700,
        Uuid = 2950
    };
    switch (type.kind) {
    case TypeKind::Null:
    case TypeKind::Int:
        return Int4;
    case TypeKind::BigInt:
        return Int8;
    case TypeKind::Real:
        return Float4;
    case TypeKind::Float:
        return Float8;
    case TypeKind::Date:
        return Date;
    case TypeKind::Time:
        return Time;
    case TypeKind::UniqueIdentifier:
        return Uuid;
    default:
        return type.isText()      ? Bpchar
               : type.isInteger() ? Int2
               : type.isDecimal() ? Numeric
               : type.isBinary()  ? Bytea
                                  : Timestamp;
    }
}

Column describeColumn(const RelationColumn& column) {
    return {.name = column.name,
            .type = dataTypeOf(column.type.kind),
            .size = std::max(column.type.size, 0),
            .scale = column.type.scale,
            .nullable = column.nullable,
            .identity = column.identity,
            .baseTable = column.baseTable,
            .baseColumn = column.baseColumn};
}

Values readRow(const Rows& rows, int row, const std::vector<RelationColumn>& columns) {
    Values values;
    values.reserve(columns.size());
    for (int column = 0; column < std::ssize(columns); ++column)
        values.push_back(rows.isNull(row, column) ? Value() : valueIn(rows.raw(row, column), columns[column].type));
    return values;
}

Result readResult(const Rows& rows, const std::vector<RelationColumn>& columns) {
    Result result;
    result.columns.reserve(columns.size());
    for (const RelationColumn& column : columns)
        result.columns.push_back(describeColumn(column));
    result.rows.reserve(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        result.rows.push_back(readRow(rows, row, columns));
    return result;
}

RelationPtr relationOfValues(const std::vector<Values>& rows, int width) {
    Relation relation{.name = "rows", .isTable = false};
    QStringList arrays, names;
    for (int column = 0; column < width; ++column) {
        std::vector<Datum> values;
        for (const Values& row : rows)
            values.push_back(Datum::of(row.at(column)));
        const Type type = commonType(values);
        std::vector<Cell> cells;
        for (size_t row = 0; row < rows.size(); ++row) {
            const bool needsBytes = type.isBinary() && values[row].cell && !values[row].type.isBinary();
            cells.push_back(needsBytes ? Datum::of(rows[row][column].toBytes()).cell : values[row].cell);
        }
        relation.columns.push_back({.name = "C" + QString::number(column), .type = type});
        names << quotedName(relation.columns.back().name);
        relation.given.push_back(arrayText(cells));
        arrays << givenMarker(column) + "::" + postgresType(type) + "[]" +
                      (type.isText() ? " COLLATE tsql.turkish" : "");
    }
    relation.sql = "(SELECT * FROM unnest(" + arrays.join(", ") + ") given (" + names.join(", ") + "))";
    return std::make_shared<Relation>(std::move(relation));
}

} // namespace kavrel::sql
