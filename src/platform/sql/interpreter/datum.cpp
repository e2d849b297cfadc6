#include "platform/sql/interpreter/datum.h"

#include "platform/sql/compiler/conversions.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/significant_digits.h"

#include <QHash>
#include <bit>
#include <charconv>
#include <libpq-fe.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kavrel::sql {

/// Chosen once a column rather than for each value.
enum class Reading : unsigned char { Text, Bit, Integer, Float, Decimal, Time, Moment, Binary, Other };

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

/// hh:mm:ss[.ffffff]. Digits past the millisecond are cut, so that no value passes into the next day.
qint64 millisecondsIn(std::string_view time) {
    const int minutes = numberIn<int>(time) * 60 + numberIn<int>(time.substr(3));
    qint64 milliseconds = (minutes * 60LL + numberIn<int>(time.substr(6, 2))) * 1000;
    for (size_t digit = 9, unit = 100; digit < time.size() && unit > 0; ++digit, unit /= 10)
        milliseconds += (time[digit] - '0') * unit;
    return milliseconds;
}

/// yyyy-mm-dd[ hh:mm:ss[.ffffff]]
Moment momentIn(std::string_view text) {
    static const QDate dayZero(1899, 12, 30);
    const QDate date(numberIn<int>(text), numberIn<int>(text.substr(5)), numberIn<int>(text.substr(8)));
    const size_t colon = text.find(':');
    return {dayZero.daysTo(date) * millisecondsPerDay +
            (colon == text.npos ? 0 : millisecondsIn(text.substr(colon - 2)))};
}

Reading readingOf(const Type& type) {
    switch (type.kind) {
    case TypeKind::Char:
    case TypeKind::VarChar:
    case TypeKind::NChar:
    case TypeKind::NVarChar:
    case TypeKind::Text:
    case TypeKind::NText:
    case TypeKind::Xml:
        return Reading::Text;
    case TypeKind::Bit:
        return Reading::Bit;
    case TypeKind::Null:
    case TypeKind::TinyInt:
    case TypeKind::SmallInt:
    case TypeKind::Int:
    case TypeKind::BigInt:
        return Reading::Integer;
    case TypeKind::Real:
    case TypeKind::Float:
        return Reading::Float;
    case TypeKind::SmallMoney:
    case TypeKind::Money:
    case TypeKind::Decimal:
        return Reading::Decimal;
    case TypeKind::Time:
        return Reading::Time;
    case TypeKind::Date:
    case TypeKind::SmallDateTime:
    case TypeKind::DateTime:
    case TypeKind::DateTime2:
        return Reading::Moment;
    case TypeKind::Binary:
    case TypeKind::VarBinary:
    case TypeKind::Image:
        return Reading::Binary;
    case TypeKind::UniqueIdentifier:
        break;
    }
    return Reading::Other;
}

Value valueIn(std::string_view text, Reading reading) {
    switch (reading) {
    case Reading::Text:
        return QString::fromUtf8(text);
    case Reading::Bit:
        return text != "0";
    case Reading::Integer:
        return numberIn<qint64>(text);
    case Reading::Float:
        return numberIn<double>(text);
    case Reading::Decimal:
        return decimalIn(text);
    case Reading::Time:
        return Moment{millisecondsIn(text)};
    case Reading::Moment:
        return momentIn(text);
    case Reading::Binary:
        return QByteArray::fromHex(QByteArray::fromRawData(text.data() + 2, text.size() - 2));
    case Reading::Other:
        break;
    }
    return QString::fromUtf8(text).toUpper();
}

DataType dataTypeOf(TypeKind kind) {
    // In the order of TypeKind.
    using enum DataType;
    static constexpr DataType types[] = {Int,           Binary,   VarBinary, Char,
                                         VarChar,       NChar,    NVarChar,  UniqueIdentifier,
                                         Image,         Text,     NText,     NText,
                                         Bit,           TinyInt,  SmallInt,  Int,
                                         BigInt,        Money,    Money,     DataType::Decimal,
                                         Real,          Float,    Time,      Date,
                                         SmallDateTime, DateTime, DateTime};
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

/// The room that `writeFixed` needs at most: "-2.2250738585072014e-308".
constexpr qsizetype longestFixedText = 24;

/// As `Value::toString` writes it, but without making a text first.
char* writeDecimal(char* out, Decimal number) {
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
        *out++ = '-';
    out = std::copy_n(padded, whole, out);
    if (number.scale > 0) {
        *out++ = '.';
        out = std::copy_n(padded + whole, number.scale, out);
    }
    return out;
}

void writeTwoDigits(char* place, int number) {
    place[0] = static_cast<char>('0' + number / 10);
    place[1] = static_cast<char>('0' + number % 10);
}

/// yyyy-mm-dd hh:mm:ss.zzz, as `Value::toString` writes it through QDate and QTime; null outside the years 1 to
/// 9999, where QDate writes no ISO date.
char* writeMoment(char* out, Moment moment) {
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
    if (year < 1 || year > 9999)
        return nullptr;
    writeTwoDigits(out, static_cast<int>(year / 100));
    writeTwoDigits(out + 2, static_cast<int>(year % 100));
    out[4] = '-';
    writeTwoDigits(out + 5, month);
    out[7] = '-';
    writeTwoDigits(out + 8, day);
    out[10] = ' ';
    const int seconds = static_cast<int>(milliseconds / 1000);
    writeTwoDigits(out + 11, seconds / 3600);
    out[13] = ':';
    writeTwoDigits(out + 14, seconds / 60 % 60);
    out[16] = ':';
    writeTwoDigits(out + 17, seconds % 60);
    out[19] = '.';
    const int fraction = static_cast<int>(milliseconds % 1000);
    out[20] = static_cast<char>('0' + fraction / 100);
    writeTwoDigits(out + 21, fraction % 100);
    return out + 23;
}

/// As `QByteArray::number(number, 'g', QLocale::FloatingPointShortest)` writes it; null where only Qt can. Below
/// 10^15 both write the shortest text that reads back as the same number, in the shorter of the two forms; above,
/// Qt rounds the digits of a whole number.
char* writeFloat(char* out, double number) {
    constexpr double sameTextBelow = 1e15;
    if (number == 0) {
        *out = '0'; // -0 too
        return out + 1;
    }
    if (!(std::fabs(number) < sameTextBelow))
        return nullptr;
    // A whole number below 10^5 is shorter in digits than with an exponent, or as short, which wins the tie.
    if (constexpr double plainWholeBelow = 1e5; std::fabs(number) < plainWholeBelow && number == std::trunc(number))
        return std::to_chars(out, out + longestFixedText, static_cast<int>(number)).ptr;
    // A fraction of up to six decimals from a thousandth on is as short plainly as with an exponent, or shorter.
    if (std::fabs(number) >= 1e-3 && number != std::trunc(number))
        if (char* end = writeMillionths(out, number, '.'))
            return end;
    return std::to_chars(out, out + longestFixedText, number).ptr;
}

void requireFinite(const Value& value) {
    if (const double* number = value.getIf<double>(); number && !std::isfinite(*number))
        throw numberedError(8115, "The supplied value is not a valid instance of data type float.");
}

/// The server's text of a boolean, a number or a date, which has no quote or backslash, into the room of
/// `longestFixedText`; null when Qt's own conversion has to write it (`fixedThroughQt`).
char* writeFixed(char* out, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Boolean:
        *out = *value.getIf<bool>() ? '1' : '0';
        return out + 1;
    case Value::Kind::Integer:
        return std::to_chars(out, out + longestFixedText, *value.getIf<qint64>()).ptr;
    case Value::Kind::Float: {
        const double number = *value.getIf<double>();
        if (!std::isfinite(number))
            requireFinite(value);
        return writeFloat(out, number);
    }
    case Value::Kind::Decimal:
        return writeDecimal(out, *value.getIf<Decimal>());
    default:
        return writeMoment(out, *value.getIf<Moment>());
    }
}

QByteArray fixedThroughQt(const Value& value) {
    if (const double* number = value.getIf<double>())
        return QByteArray::number(*number, 'g', QLocale::FloatingPointShortest);
    return value.toString().toLatin1();
}

#ifdef __SSE2__
/// How many of the next eight units need only narrowing to a byte: ASCII, not zero, and with `asElement` neither a
/// quote nor a backslash. All eight are written to `out` narrowed, whatever their count.
int writePlainUnits(char* out, const char16_t* units, bool asElement) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(eight, _mm_set1_epi16(static_cast<short>(0xFF80))), zero);
    __m128i special = _mm_cmpeq_epi16(eight, zero);
    if (asElement)
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi16(eight, _mm_set1_epi16('"')),
                                                     _mm_cmpeq_epi16(eight, _mm_set1_epi16('\\'))));
    const unsigned plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(special, ascii)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
    return std::countr_one(plain) / 2;
}
#endif

/// The UTF-8 of a text, as `QString::toUtf8` writes it, without the zero characters that PostgreSQL cannot hold;
/// with `asElement` also with a backslash before each double quote and backslash, as `appendArrayElement` writes it.
/// `out` has room for three bytes a character. Null when the text holds a surrogate, which `textThroughQt` writes.
char* writeText(char* out, QStringView value, bool asElement) {
    const char16_t* next = value.utf16();
    const char16_t* const end = next + value.size();
    while (next != end) {
#ifdef __SSE2__
        // Most texts are mostly plain: eight units at a time.
        if (end - next >= 8) {
            const int plain = writePlainUnits(out, next, asElement);
            next += plain;
            out += plain;
            if (plain == 8)
                continue;
        }
#endif
        const char16_t unit = *next++;
        if (unit < 0x80) {
            if (unit == 0)
                continue;
            if (asElement && (unit == u'"' || unit == u'\\'))
                *out++ = '\\';
            *out++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<char>(0xC0 | (unit >> 6));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            *out++ = static_cast<char>(0xE0 | (unit >> 12));
            *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            return nullptr;
        }
    }
    return out;
}

/// Qt's own conversion decides what becomes of surrogate pairs and of lone halves.
QByteArray textThroughQt(QStringView value, bool asElement) {
    QByteArray bytes = value.toUtf8();
    bytes.replace('\0', "");
    if (asElement)
        bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return bytes;
}

/// A text that is written at its end through a pointer, which grows it as `QByteArray::append` would.
class TextWriter {
public:
    explicit TextWriter(qsizetype expected) : text(std::max<qsizetype>(expected, 16), Qt::Uninitialized) {}

    /// Where `size` bytes can be written, which `advance` then keeps.
    char* room(qsizetype size) {
        if (used + size > text.size())
            text.resize(std::max(used + size, text.size() * 2));
        return text.data() + used;
    }
    void advance(const char* end) { used = end - text.constData(); }
    void add(char character) {
        *room(1) = character;
        ++used;
    }
    void add(QByteArrayView bytes) { advance(std::copy(bytes.begin(), bytes.end(), room(bytes.size()))); }

    QByteArray take() {
        text.truncate(used);
        return std::move(text);
    }

private:
    QByteArray text;
    qsizetype used = 0;
};

/// The server's text of a value that is not null, as `Datum::of` gives it.
void appendCell(QByteArray& text, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return;
    case Value::Kind::Text: {
        const QString& characters = *value.getIf<QString>();
        const qsizetype start = text.size();
        text.resize(start + characters.size() * 3);
        if (const char* end = writeText(text.data() + start, characters, false)) {
            text.truncate(end - text.constData());
        } else {
            text.truncate(start);
            text += textThroughQt(characters, false);
        }
        return;
    }
    case Value::Kind::Bytes:
        text += "\\x" + value.getIf<QByteArray>()->toHex();
        return;
    default:
        char fixed[longestFixedText];
        if (const char* end = writeFixed(fixed, value))
            text.append(fixed, end - fixed);
        else
            text += fixedThroughQt(value);
    }
}

/// What an element of an array takes at most, in quotes, and with the comma before it; but for binaries, which
/// grow the array as they need. A text takes three bytes a character at most, escaped or through Qt.
qsizetype roomForElement(const Value& value) {
    const QString* text = value.getIf<QString>();
    return 1 + (text ? text->size() * 3 + 2 : value.isNull() ? 4 : longestFixedText + 2);
}

constexpr unsigned bitOf(Value::Kind kind) { return 1u << static_cast<int>(kind); }

/// One type that holds every value of a column: the widest among numbers, and text for any other mixture; and the
/// room for the column's array, so that it is not copied as it grows. As the types that `typeOf` gives the values
/// would be joined one after the other, which comes to the same whatever their order.
std::pair<Type, qsizetype> commonTypeAndRoom(const std::vector<Values>& rows, int column) {
    using Kind = Value::Kind;
    unsigned kinds = 0;
    int scale = 0;
    bool beyondInt = false;
    qsizetype room = 2;
    for (const Values& row : rows) {
        const Value& value = row.at(column);
        kinds |= bitOf(value.kind());
        room += roomForElement(value);
        if (const qint64* number = value.getIf<qint64>())
            beyondInt |= *number != static_cast<qint32>(*number);
        else if (const Decimal* number = value.getIf<Decimal>())
            scale = std::max(scale, number->scale);
    }
    kinds &= ~bitOf(Kind::Null);
    constexpr unsigned numbers =
        bitOf(Kind::Boolean) | bitOf(Kind::Integer) | bitOf(Kind::Float) | bitOf(Kind::Decimal);
    Type common;
    if ((kinds & ~numbers) == 0) {
        // The widest of the numbers, with the most decimals among them.
        common.kind = kinds & bitOf(Kind::Float)     ? TypeKind::Float
                      : kinds & bitOf(Kind::Decimal) ? TypeKind::Decimal
                      : kinds & bitOf(Kind::Integer) ? (beyondInt ? TypeKind::BigInt : TypeKind::Int)
                      : kinds != 0                   ? TypeKind::Bit
                                                     : TypeKind::Null;
        common.scale = scale;
    } else if (std::has_single_bit(kinds)) {
        common.kind = kinds == bitOf(Kind::Text)       ? TypeKind::NVarChar
                      : kinds == bitOf(Kind::DateTime) ? TypeKind::DateTime
                                                       : TypeKind::VarBinary;
    } else {
        common.kind = kinds & bitOf(Kind::Bytes) ? TypeKind::VarBinary : TypeKind::NVarChar;
    }
    common.size = common.isDecimal() ? 38 : common.isText() || common.isBinary() ? Type::unlimited : 0;
    return {common, room};
}

/// The text of a column's array, as `arrayText` writes the cells that `Datum::of` gives its values, for a column of
/// binaries, whose elements grow the array as they need.
QByteArray binaryArray(const std::vector<Values>& rows, int column, const Type& type, qsizetype room) {
    TextWriter array(room);
    array.add('{');
    QByteArray cell;
    const bool isBinary = type.isBinary();
    bool isFirst = true;
    for (const Values& row : rows) {
        if (!std::exchange(isFirst, false))
            array.add(',');
        const Value& value = row[column];
        const Value::Kind kind = value.kind();
        if (kind == Value::Kind::Null) {
            array.add("NULL");
        } else if (kind == Value::Kind::Bytes || isBinary) {
            requireFinite(value);
            cell.clear();
            appendCell(cell, kind == Value::Kind::Bytes ? value : value.toBytes());
            array.add('"');
            for (const char byte : std::as_const(cell)) {
                if (byte == '\\' || byte == '"')
                    array.add('\\');
                array.add(byte);
            }
            array.add('"');
        } else if (kind == Value::Kind::Text) {
            const QString& characters = *value.getIf<QString>();
            char* out = array.room(roomForElement(value));
            *out++ = '"';
            if (char* end = writeText(out, characters, true)) {
                *end++ = '"';
                array.advance(end);
            } else {
                array.add('"');
                array.add(textThroughQt(characters, true));
                array.add('"');
            }
        } else {
            // Numbers and dates have no quote or backslash.
            char* out = array.room(roomForElement(value));
            *out++ = '"';
            if (char* end = writeFixed(out, value)) {
                *end++ = '"';
                array.advance(end);
            } else {
                array.add('"');
                array.add(fixedThroughQt(value));
                array.add('"');
            }
        }
    }
    array.add('}');
    return array.take();
}

/// Writes `bytes` at `out`, in the room counted for them.
char* written(char* out, QByteArrayView bytes) { return std::copy(bytes.begin(), bytes.end(), out); }

/// As `binaryArray`, for any other column: each element fits the room that `roomForElement` counts for it, so the
/// array is written in one go, without a check of its room for each piece.
QByteArray columnArray(const std::vector<Values>& rows, int column, const Type& type, qsizetype room, bool stored) {
    if (type.isBinary())
        return binaryArray(rows, column, type, room);
    QByteArray array(room, Qt::Uninitialized);
    char* const start = array.data();
    char* out = start;
    *out++ = '{';
    for (const Values& row : rows) {
        if (out != start + 1)
            *out++ = ',';
        const Value& value = row[column];
        if (value.isNull()) {
            out = written(out, "NULL");
            continue;
        }
        *out++ = '"';
        if (const QString* characters = value.getIf<QString>()) {
            char* end = writeText(out, *characters, true);
            out = end ? end : written(out, textThroughQt(*characters, true));
        } else if (const double* number = value.getIf<double>(); stored && number && std::isfinite(*number)) {
            // Its shortest text, written first, tells whether it has noise to cut; most numbers have none.
            char* end = writeFloat(out, *number);
            if (!end || !hasNoBinaryNoise(out, end)) {
                const double digits = withoutBinaryNoise(*number);
                end = writeFloat(out, digits);
                end = end ? end : written(out, fixedThroughQt(digits));
            }
            out = end;
        } else {
            // Numbers and dates have no quote or backslash.
            char* end = writeFixed(out, value);
            out = end ? end : written(out, fixedThroughQt(value));
        }
        *out++ = '"';
    }
    *out++ = '}';
    array.truncate(out - start);
    return array;
}

/// The text of a relation over arrays of these types and its columns, which do not change with the values.
struct RelationShape {
    QString sql;
    std::vector<RelationColumn> columns;
};

const RelationShape& relationShape(const std::vector<Type>& types) {
    // A pure function of the types, so what is kept is never stale.
    QByteArray key;
    key.reserve(std::ssize(types) * 3 * qsizetype(sizeof(int)));
    for (const Type& type : types) {
        const int parts[] = {static_cast<int>(type.kind), type.size, type.scale};
        key.append(reinterpret_cast<const char*>(parts), sizeof parts);
    }
    thread_local QHash<QByteArray, RelationShape> known;
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;

    // The arrays are unnested side by side in the select list: in FROM, the server would copy each column's array
    // into a store of its own before the first row, which costs a third of writing ten rows of a hundred columns and
    // nearly half of writing a thousand.
    RelationShape shape;
    QStringList columns;
    for (int column = 0; column < std::ssize(types); ++column) {
        const Type& type = types[column];
        const QString name = "C" + QString::number(column);
        shape.columns.push_back({.name = name, .type = type});
        columns << "unnest(" + givenMarker(column) + "::" + postgresType(type) + "[]" +
                       (type.isText() ? " COLLATE tsql.turkish" : "") + ") AS " + quotedName(name);
    }
    shape.sql = "(SELECT " + columns.join(", ") + ")";
    constexpr qsizetype mostKept = 500;
    if (known.size() >= mostKept)
        known.clear();
    return known[key] = std::move(shape);
}

} // namespace

Datum Datum::of(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Text:
    case Value::Kind::Bytes: {
        QByteArray text;
        appendCell(text, value);
        return {typeOf(value), std::move(text)};
    }
    default:
        char fixed[longestFixedText];
        const char* end = writeFixed(fixed, value);
        return {typeOf(value), end ? QByteArray(fixed, end - fixed) : fixedThroughQt(value)};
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

namespace {

std::vector<Reading> readingsOf(const std::vector<RelationColumn>& columns) {
    std::vector<Reading> readings;
    readings.reserve(columns.size());
    for (const RelationColumn& column : columns)
        readings.push_back(readingOf(column.type));
    return readings;
}

/// The first `readings.size()` values of a row, each read from libpq's text as it is met.
Values readRow(const Rows& rows, int row, const std::vector<Reading>& readings) {
    const PGresult* answer = rows.handle();
    Values values;
    values.reserve(readings.size());
    for (int column = 0; column < std::ssize(readings); ++column) {
        const char* text = PQgetvalue(answer, row, column);
        // NULL reads as an empty text, so only that needs asking.
        if (*text == 0 && PQgetisnull(answer, row, column))
            values.emplace_back();
        else if (const std::string_view value(text, PQgetlength(answer, row, column));
                 readings[column] == Reading::Text)
            values.emplace_back(QString::fromUtf8(value)); // made in its place
        else
            values.push_back(valueIn(value, readings[column]));
    }
    return values;
}

} // namespace

Values readRow(const Rows& rows, int row, const std::vector<RelationColumn>& columns) {
    return readRow(rows, row, readingsOf(columns));
}

ResultLayout layoutOf(const std::vector<RelationColumn>& columns) {
    ResultLayout layout;
    layout.columns.reserve(columns.size());
    for (const RelationColumn& column : columns)
        layout.columns.push_back(describeColumn(column));
    layout.readings = readingsOf(columns);
    return layout;
}

Result readResult(const Rows& rows, const std::vector<RelationColumn>& columns) {
    return readResult(rows, layoutOf(columns));
}

Result readResult(const Rows& rows, const ResultLayout& layout) {
    Result result{.columns = layout.columns};
    const int count = rows.count();
    result.rows.reserve(count);
    for (int row = 0; row < count; ++row)
        result.rows.push_back(readRow(rows, row, layout.readings));
    return result;
}

RelationPtr relationOfValues(const std::vector<Values>& rows, int width, bool stored) {
    std::vector<Type> types;
    std::vector<qsizetype> rooms;
    types.reserve(width);
    rooms.reserve(width);
    for (int column = 0; column < width; ++column) {
        const auto [type, room] = commonTypeAndRoom(rows, column);
        types.push_back(type);
        rooms.push_back(room);
    }
    const RelationShape& shape = relationShape(types);
    Relation relation{.name = "rows", .sql = shape.sql, .columns = shape.columns, .isTable = false};
    relation.given.reserve(width);
    for (int column = 0; column < width; ++column)
        relation.given.push_back(columnArray(rows, column, types[column], rooms[column], stored));
    return std::make_shared<Relation>(std::move(relation));
}

} // namespace kavrel::sql
