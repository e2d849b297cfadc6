#include "platform/sql/interpreter/datum.h"

#include "platform/sql/compiler/conversions.h"
#include "platform/sql/server/server_error.h"

#include <QHash>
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

/// The type that `Datum::of` gives a value that is not null.
Type typeOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Boolean:
        return {TypeKind::Bit};
    case Value::Kind::Integer: {
        const qint64 number = *value.getIf<qint64>();
        return {number == static_cast<qint32>(number) ? TypeKind::Int : TypeKind::BigInt};
    }
    case Value::Kind::Float:
        return {TypeKind::Float};
    case Value::Kind::Decimal:
        return Type::decimal(decimalDigits + 1, value.getIf<Decimal>()->scale);
    case Value::Kind::Text:
        return {TypeKind::NVarChar,
                value.getIf<QString>()->size() <= longestNVarChar ? longestNVarChar : Type::unlimited};
    case Value::Kind::DateTime:
        return {TypeKind::DateTime};
    default:
        return {TypeKind::VarBinary, Type::unlimited};
    }
}

template <class Number>
void appendNumber(QByteArray& text, Number number) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    text.append(digits, end - digits);
}

/// As `Value::toString` writes it, but without making a text first.
void appendDecimal(QByteArray& text, Decimal number) {
    const quint64 magnitude = number.units < 0 ? 0 - static_cast<quint64>(number.units) : number.units;
    char digits[24];
    const qsizetype length = std::to_chars(std::begin(digits), std::end(digits), magnitude).ptr - digits;
    // At least one digit before the point.
    const qsizetype zeros = std::max<qsizetype>(number.scale + 1 - length, 0);
    char padded[48];
    std::fill_n(padded, zeros, '0');
    std::copy_n(digits, length, padded + zeros);
    const qsizetype whole = zeros + length - number.scale;
    if (number.units < 0)
        text += '-';
    text.append(padded, whole);
    if (number.scale > 0) {
        text += '.';
        text.append(padded + whole, number.scale);
    }
}

void appendTwoDigits(char* place, int number) {
    place[0] = static_cast<char>('0' + number / 10);
    place[1] = static_cast<char>('0' + number % 10);
}

/// yyyy-mm-dd hh:mm:ss.zzz, as `Value::toString` writes it through QDate and QTime.
void appendMoment(QByteArray& text, Moment moment) {
    const qint64 milliseconds = (moment.milliseconds % millisecondsPerDay + millisecondsPerDay) % millisecondsPerDay;
    const qint64 days = (moment.milliseconds - milliseconds) / millisecondsPerDay;
    // Days to a date of the proleptic Gregorian calendar, counted in eras of 400 years that begin on 1 March.
    constexpr qint64 dayZeroBeforeEpoch = 25'569, epochAfterMarchOfYearZero = 719'468;
    const qint64 shifted = days - dayZeroBeforeEpoch + epochAfterMarchOfYearZero;
    const qint64 era = (shifted >= 0 ? shifted : shifted - 146'096) / 146'097;
    const qint64 dayOfEra = shifted - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2);
    // QDate writes no ISO date outside these years, and has no year 0.
    if (year < 1 || year > 9999) {
        text += Value(moment).toString().toLatin1();
        return;
    }
    char written[23];
    appendTwoDigits(written, static_cast<int>(year / 100));
    appendTwoDigits(written + 2, static_cast<int>(year % 100));
    written[4] = '-';
    appendTwoDigits(written + 5, month);
    written[7] = '-';
    appendTwoDigits(written + 8, day);
    written[10] = ' ';
    const int seconds = static_cast<int>(milliseconds / 1000);
    appendTwoDigits(written + 11, seconds / 3600);
    written[13] = ':';
    appendTwoDigits(written + 14, seconds / 60 % 60);
    written[16] = ':';
    appendTwoDigits(written + 17, seconds % 60);
    written[19] = '.';
    const int fraction = static_cast<int>(milliseconds % 1000);
    written[20] = static_cast<char>('0' + fraction / 100);
    appendTwoDigits(written + 21, fraction % 100);
    text.append(written, sizeof written);
}

void requireFinite(const Value& value) {
    if (const double* number = value.getIf<double>(); number && !std::isfinite(*number))
        throw numberedError(8115, "The supplied value is not a valid instance of data type float.");
}

/// The server's text of a value that is not null, as `Datum::of` gives it.
void appendCell(QByteArray& text, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return;
    case Value::Kind::Boolean:
        text += *value.getIf<bool>() ? '1' : '0';
        return;
    case Value::Kind::Integer:
        return appendNumber(text, *value.getIf<qint64>());
    case Value::Kind::Float:
        requireFinite(value);
        text += QByteArray::number(*value.getIf<double>(), 'g', QLocale::FloatingPointShortest);
        return;
    case Value::Kind::Decimal:
        return appendDecimal(text, *value.getIf<Decimal>());
    case Value::Kind::Text: {
        // PostgreSQL cannot hold a zero character.
        QByteArray bytes = value.getIf<QString>()->toUtf8();
        if (bytes.contains('\0'))
            bytes.replace('\0', "");
        text += bytes;
        return;
    }
    case Value::Kind::DateTime:
        return appendMoment(text, *value.getIf<Moment>());
    default:
        text += "\\x" + value.getIf<QByteArray>()->toHex();
    }
}

/// One type that holds every value of a column: the widest among numbers, and text for any other mixture.
Type commonType(const std::vector<Values>& rows, int column) {
    Type common;
    for (const Values& row : rows) {
        const Type type = typeOf(row.at(column));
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

/// The text of a column's array, as `arrayText` writes the cells that `Datum::of` gives its values.
QByteArray columnArray(const std::vector<Values>& rows, int column, const Type& type) {
    QByteArray array;
    array.reserve(static_cast<qsizetype>(rows.size()) * 8 + 2);
    array += '{';
    QByteArray cell;
    for (const Values& row : rows) {
        if (array.size() > 1)
            array += ',';
        const Value& value = row[column];
        const Value::Kind kind = value.kind();
        if (kind == Value::Kind::Null) {
            array += "NULL";
        } else if (type.isBinary() && kind != Value::Kind::Bytes) {
            requireFinite(value);
            cell.clear();
            appendCell(cell, value.toBytes());
            appendArrayElement(array, cell);
        } else if (kind == Value::Kind::Text || kind == Value::Kind::Bytes) {
            cell.clear();
            appendCell(cell, value);
            appendArrayElement(array, cell);
        } else {
            // Numbers and dates have no quote or backslash.
            array += '"';
            appendCell(array, value);
            array += '"';
        }
    }
    return array += '}';
}

/// The text of a relation over arrays of these types, which does not change with their values.
QString relationText(const std::vector<Type>& types) {
    // A pure function of the types, so what is kept is never stale.
    QByteArray key;
    key.reserve(std::ssize(types) * 3 * qsizetype(sizeof(int)));
    for (const Type& type : types) {
        const int parts[] = {static_cast<int>(type.kind), type.size, type.scale};
        key.append(reinterpret_cast<const char*>(parts), sizeof parts);
    }
    thread_local QHash<QByteArray, QString> known;
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;

    QStringList arrays, names;
    for (int column = 0; column < std::ssize(types); ++column) {
        const Type& type = types[column];
        names << quotedName("C" + QString::number(column));
        arrays << givenMarker(column) + "::" + postgresType(type) + "[]" +
                      (type.isText() ? " COLLATE tsql.turkish" : "");
    }
    constexpr qsizetype mostKept = 500;
    if (known.size() >= mostKept)
        known.clear();
    return known[key] = "(SELECT * FROM unnest(" + arrays.join(", ") + ") given (" + names.join(", ") + "))";
}

} // namespace

Datum Datum::of(const Value& value) {
    if (value.isNull())
        return {};
    QByteArray text;
    appendCell(text, value);
    return {typeOf(value), std::move(text)};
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
    std::vector<Type> types;
    types.reserve(width);
    relation.given.reserve(width);
    for (int column = 0; column < width; ++column) {
        const Type& type = types.emplace_back(commonType(rows, column));
        relation.columns.push_back({.name = "C" + QString::number(column), .type = type});
        relation.given.push_back(columnArray(rows, column, type));
    }
    relation.sql = relationText(types);
    return std::make_shared<Relation>(std::move(relation));
}

} // namespace kavrel::sql
