#include "platform/sql/compiler/conversions.h"

#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <QRegularExpression>

namespace kavrel::sql {
namespace {

using Mode = Conversion::Mode;

constexpr int longestVarChar = 8000;
constexpr int longestNVarChar = 4000;
constexpr int longestNumberText = 41;
constexpr int guidLength = 36;
constexpr int varlenaHeader = 4; ///< PostgreSQL counts it in a type modifier
constexpr int keptFractionDigits = 6;

bool isFixedSize(const Type& type) {
    return type.kind == TypeKind::Char || type.kind == TypeKind::NChar || type.kind == TypeKind::Binary;
}

bool isMoney(const Type& type) { return type.kind == TypeKind::Money || type.kind == TypeKind::SmallMoney; }

/// A column, a parameter or a routine's variable, as it stands or as a plain text: the server copies it into an
/// expression that uses it more than once instead of calling a function with it.
bool isColumnOrParameter(const QString& text) {
    static const QRegularExpression simple(
        R"(^(textin\(bpcharout\()?\(*(\$\d+|"[^"]+"|\w+\.("[^"]+"|\w+))\)*(::\w+)?(\)\))?$)");
    return simple.match(text).hasMatch();
}

// Functions and joins of texts declare the largest size without being cut to it, so that size promises nothing.
bool surelyFits(const Type& from, const Type& to) {
    return to.size == Type::unlimited || from == to ||
           (from.size != Type::unlimited && from.size <= to.size && from.size < longestNVarChar);
}

/// The most characters that a value takes as a text.
int textSize(const Type& type) {
    if (type.isText() || type.isBinary())
        return type.size;
    if (type.isInteger() || (type.isDecimal() && asDecimal(type).size > 0))
        return asDecimal(type).size + (type.isInteger() ? 1 : 3);
    return type.kind == TypeKind::UniqueIdentifier ? guidLength : longestNumberText;
}

class Converter {
public:
    Converter(const Code& value, const Type& to, const Conversion& conversion)
        : m_value(value), m_from(value.type), m_to(to), m_conversion(conversion) {}

    Code run() const {
        // Of the dates and times only DATETIME and SMALLDATETIME count days as numbers.
        if (m_to.isNumber() ? countsNoDays(m_from) : m_from.isNumber() && countsNoDays(m_to))
            refuse();
        if (m_to.isText())
            return toText();
        if (m_to.isBinary())
            return {toBinary(), m_to};
        if (m_to.isTemporal())
            return {toTemporal(), m_to};
        if (m_to.isNumber())
            return {toNumber(), m_to};
        if (!m_from.isText())
            clash();
        return {fill(u"tsql.to_uuid({0}, {1})", {plain(m_value), leniency()}), m_to};
    }

private:
    bool isLenient() const { return m_conversion.mode == Mode::TryCast; }
    QString leniency() const { return isLenient() ? "true" : "false"; }
    QString style(const char* otherwise = "0") const {
        return m_conversion.style.isEmpty() ? otherwise : m_conversion.style;
    }
    bool isHexStyle() const { return m_conversion.style == u"1" || m_conversion.style == u"2"; }

    static bool countsNoDays(const Type& type) {
        return type.kind == TypeKind::Date || type.kind == TypeKind::Time || type.kind == TypeKind::DateTime2;
    }

    /// A conversion that T-SQL allows neither implicitly nor explicitly.
    [[noreturn]] void refuse() const {
        if (m_conversion.mode < Mode::Cast)
            clash();
        failAt(m_value.position, mistake::explicitConversion,
               QString("Explicit conversion from data type %1 to %2 is not allowed.")
                   .arg(typeName(m_from.kind), typeName(m_to.kind)));
    }

    [[noreturn]] void clash() const {
        failAt(
            m_value.position, mistake::typeClash,
            QString("Operand type clash: %1 is incompatible with %2.").arg(typeName(m_from.kind), typeName(m_to.kind)));
    }

    Code toText() const {
        Code text = m_from.isText()
                        ? m_value
                        : plainText(written(), Type::varChar(m_from.isBinary() ? Type::unlimited : textSize(m_from)));
        const QString size = QString::number(m_to.size);
        const bool padded = !isFixedSize(m_to) || (isFixedSize(m_from) && m_from.size == m_to.size);
        if (!surelyFits(text.type, m_to))
            text = plainText(fitted(plain(text)), m_to, text.collation);
        if (!padded)
            text = plainText(fill(u"rpad({0}, {1})", {plain(text), size}), m_to, text.collation);
        text.type = m_to;
        return text;
    }

    QString fitted(const QString& text) const {
        const QString size = QString::number(m_to.size);
        if (m_from.isNumber()) {
            const bool starred = m_from.kind <= TypeKind::Int && !isUnicode(m_to) && m_conversion.mode != Mode::Store;
            return fill(u"tsql.fit_number({0}, {1}, {2}, {3})", {text, size, starred ? "true" : "false", leniency()});
        }
        if (m_conversion.mode == Mode::Store)
            return fill(u"pg_catalog.varchar({0}, {1}, false)::text",
                        {text, QString::number(m_to.size + varlenaHeader)});
        return fill(u"left({0}, {1})", {text, size});
    }

    /// A value of another type as `text`.
    QString written() const {
        const QString& sql = m_value.sql;
        if (isMoney(m_from))
            return fill(u"tsql.money_text({0}, {1})", {sql, style()});
        if (m_from.isDecimal() && m_from.size > 0)
            return fill(u"round({0}, {1})::text", {sql, QString::number(m_from.scale)});
        if (m_from.isFloat())
            return fill(u"tsql.float_text({0}, {1})", {sql, style()});
        if (m_from.isNumber())
            return sql + "::text";
        if (m_from.isTemporal()) {
            const bool isClassic = m_from.kind == TypeKind::DateTime || m_from.kind == TypeKind::SmallDateTime;
            return fill(u"tsql.date_text({0}, {1}, '{2}', {3})",
                        {timestamp(), style(isClassic ? "0" : "121"), typeName(m_from.kind),
                         QString::number(m_from.hasFraction() ? m_from.scale : -1)});
        }
        if (!m_from.isBinary())
            return "upper(" + sql + "::text)";
        if (isHexStyle())
            return fill(u"('{1}' || upper(encode({0}, 'hex')))", {sql, m_conversion.style == u"1" ? "0x" : ""});
        return fill(isUnicode(m_to) ? u"tsql.from_utf16({0})" : u"tsql.from_code_page({0})", {sql});
    }

    QString toBinary() const {
        const QString size = QString::number(m_to.size);
        QString bytes = m_value.sql;
        if (m_from.isInteger()) { // a number keeps its low bytes, and is filled on the left
            const int width = m_from.kind == TypeKind::BigInt     ? 8
                              : m_from.kind == TypeKind::Int      ? 4
                              : m_from.kind == TypeKind::SmallInt ? 2
                                                                  : 1;
            const int kept = isFixedSize(m_to) || (m_to.size > 0 && m_to.size < width) ? m_to.size : width;
            return fill(u"decode(right(repeat('00', {1}) || encode(int8send({0}), 'hex'), 2 * {1}), 'hex')",
                        {bytes, QString::number(kept)});
        }
        if (m_from.isText() && isHexStyle())
            bytes = fill(u"decode(regexp_replace({0}, '^0[xX]', ''), 'hex')", {plain(m_value)});
        else if (m_from.isText() && !isUnicode(m_from))
            bytes = fill(u"convert_to({0}, 'WIN1254')", {plain(m_value)});
        else if (m_from.isText() && m_conversion.mode >= Mode::Cast)
            bytes = fill(u"tsql.to_utf16({0})", {plain(m_value)});
        else if (m_from.kind == TypeKind::UniqueIdentifier)
            bytes = "uuid_send(" + bytes + ')';
        else if (!m_from.isBinary())
            clash();
        if (m_to.size == Type::unlimited)
            return bytes;
        if (m_conversion.mode == Mode::Store)
            bytes = fill(u"tsql.fit_bytes({0}, {1})", {bytes, size});
        return fill(isFixedSize(m_to) ? u"substr({0} || decode(repeat('00', {1}), 'hex'), 1, {1})"
                                      : u"substr({0}, 1, {1})",
                    {bytes, size});
    }

    QString timestamp() const {
        const QString& sql = m_value.sql;
        if (m_from.isText()) {
            const QString text = m_to.hasFraction() && m_to.scale > keptFractionDigits
                                     ? "tsql.six_decimals(" + plain(m_value) + ')'
                                     : plain(m_value);
            return fill(u"tsql.to_datetime({0}, {1}, {2})", {text, style(), leniency()});
        }
        if (m_from.isNumber())
            return fill(u"({1} + {0} * INTERVAL '24 hours')", {sql, dayZero.toString()});
        if (m_from.kind == TypeKind::Time)
            return fill(u"({1} + {0})", {sql, dayZero.toString()});
        if (!m_from.isTemporal())
            clash();
        return m_from.kind == TypeKind::Date ? sql + "::timestamp" : sql;
    }

    /// The digits of a second's fraction that a value of the type can have.
    static int fractionDigits(const Type& type) {
        switch (type.kind) {
        case TypeKind::Time:
        case TypeKind::DateTime2:
            return type.scale;
        case TypeKind::DateTime:
            return 3;
        case TypeKind::Date:
        case TypeKind::SmallDateTime:
            return 0;
        default:
            return keptFractionDigits;
        }
    }

    /// Rounded to the target's digits, of which PostgreSQL keeps six.
    QString withFraction(const QString& sql) const {
        if (m_to.scale >= std::min(fractionDigits(m_from), keptFractionDigits))
            return sql;
        return sql + "::" + postgresType(m_to) + '(' + QString::number(m_to.scale) + ')';
    }

    QString toTemporal() const {
        const bool isExact = m_from.kind == TypeKind::Date || m_from.kind == TypeKind::SmallDateTime;
        if (m_to.kind == TypeKind::Date)
            return timestamp() + "::date";
        if (m_to.kind == TypeKind::Time)
            return withFraction(timestamp() + "::time");
        if (m_to.kind == TypeKind::DateTime2)
            return withFraction(timestamp());
        if (m_to.kind == TypeKind::SmallDateTime)
            return isExact ? timestamp()
                           : fill(u"date_trunc('minute', {0} + INTERVAL '30.001 seconds')", {timestamp()});
        if (isExact || m_from.kind == TypeKind::DateTime)
            return timestamp();
        return fill(u"tsql.to_classic({0}, '{1}', {2})",
                    {timestamp(), m_from.isNull() ? "varchar" : typeName(m_from.kind), leniency()});
    }

    /// A value of another family as the number that it stands for.
    Code numberRead() const {
        if (m_from.isTemporal()) // rounded when it becomes whole, like money
            return {fill(u"(extract(epoch FROM {0} - {1}) / 86400)", {timestamp(), dayZero.toString()}),
                    {TypeKind::Money}};
        if (m_from.isBinary()) {
            const QString bits = m_to.kind == TypeKind::BigInt ? "64" : "32";
            return {fill(u"('x' || right(repeat('0', 16) || encode({0}, 'hex'), {1} / 4))::bit({1})::{2}",
                         {m_value.sql, bits, m_to.kind == TypeKind::BigInt ? "int8" : "int4"}),
                    {m_to.kind == TypeKind::BigInt ? TypeKind::BigInt : TypeKind::Int}};
        }
        if (!m_from.isText())
            clash();
        bool isWhole = false;
        if (const int whole = m_value.literal.value_or("").toInt(&isWhole); isWhole)
            return integerCode(whole);
        const QStringList arguments{plain(m_value), typeName(m_to.kind), leniency()};
        if (m_to.isInteger() && isColumnOrParameter(arguments[0]))
            return {fill(u"tsql.integer_of({0}, '{1}', {2})", arguments), {TypeKind::BigInt}};
        if (m_to.isInteger())
            return {fill(u"tsql.to_integer({0}, '{1}', {2})", arguments), {TypeKind::BigInt}};
        return {fill(u"tsql.to_number({0}, '{1}', {2})", arguments), Type::decimal(0, 0)};
    }

    QString toNumber() const {
        const Code number = m_from.isNumber() ? m_value : numberRead();
        QString sql = number.sql;
        if (m_to.kind == TypeKind::Bit)
            return '(' + sql + " <> 0)::int4::int2";
        if (m_to.isInteger() && !number.type.isInteger())
            sql = (isMoney(number.type) ? "round(" : "trunc(") + sql + ')';
        const bool needsCheck = m_to.kind == TypeKind::TinyInt ? number.type.kind != TypeKind::Bit : isLenient();
        if (needsCheck && !m_to.isFloat())
            sql = withinRange(sql);
        return sql + "::" + postgresType(m_to);
    }

    QString withinRange(const QString& sql) const {
        QString low, high;
        if (m_to.isDecimal()) {
            const Type exact = asDecimal(m_to);
            high = QString(exact.size - exact.scale, u'9') + '.' + QString(exact.scale, u'9') + '0';
            low = '-' + high;
        } else {
            const int bits = m_to.kind == TypeKind::TinyInt    ? 8
                             : m_to.kind == TypeKind::SmallInt ? 15
                             : m_to.kind == TypeKind::Int      ? 31
                                                               : 63;
            high = QString::number((quint64(1) << bits) - 1);
            low = m_to.kind == TypeKind::TinyInt ? "0" : '-' + QString::number(quint64(1) << bits);
        }
        return fill(u"tsql.within(round({0}::numeric, {4}), {1}, {2}, {3})",
                    {sql, low, high, leniency(), QString::number(m_to.scale)});
    }

    const Code& m_value;
    const Type& m_from;
    const Type& m_to;
    const Conversion& m_conversion;
};

int largerSize(const Type& left, const Type& right) {
    return left.size == Type::unlimited || right.size == Type::unlimited ? Type::unlimited
                                                                         : std::max(left.size, right.size);
}

} // namespace

Code convert(const Code& value, const Type& type, const Conversion& conversion) {
    if (value.type == type || type.isNull())
        return value;
    Code result = value.type.isNull() ? nullOf(type) : Converter(value, type, conversion).run();
    result.position = value.position;
    return result;
}

Code asMoment(const Code& value) {
    const Code days = value.type.isNumber() ? convert(value, {TypeKind::DateTime}) : value;
    return convert(days, Type::fractional(TypeKind::DateTime2));
}

std::optional<QByteArray> convertedText(const QByteArray& value, const Type& from, const Type& to) {
    const bool isWhole = from.isInteger();
    if (!to.isText() || !(from.isText() || isWhole) || (to.size <= 0 && to.size != Type::unlimited))
        return {};
    // PostgreSQL counts characters, which in UTF-8 are the bytes that do not continue another.
    const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    const qsizetype characters = std::ranges::count_if(value, startsCharacter);
    const bool fits = to.size == Type::unlimited || characters <= to.size;
    if (isWhole && !fits)
        return {};

    const Type written = isWhole ? Type::varChar(textSize(from)) : from;
    const bool padded = !isFixedSize(to) || (isFixedSize(written) && written.size == to.size);
    QByteArray text = value;
    if (!fits && (!padded || !surelyFits(written, to))) { // left() cuts, and so does rpad()
        qsizetype end = 0;
        for (qsizetype seen = 0; end < text.size(); ++end)
            if (startsCharacter(text[end]) && seen++ == to.size)
                break;
        text.truncate(end);
    }
    if (!padded && characters < to.size)
        text.append(QByteArray(to.size - characters, ' '));
    return text;
}

Code asText(const Code& value) {
    return value.type.isText() ? value : convert(value, Type::varChar(value.type.isNull() ? 1 : textSize(value.type)));
}

Type commonType(const Type& left, const Type& right) {
    const Type& high = left.kind >= right.kind ? left : right;
    const Type& low = left.kind >= right.kind ? right : left;
    if ((high.isText() && low.isText()) || (high.isBinary() && low.isBinary())) {
        const int size = largerSize(high, low);
        if (isFixedSize(high) && !isFixedSize(low))
            return {TypeKind(int(high.kind) + 1), size};
        return {high.kind, size};
    }
    if (high.kind != TypeKind::Decimal || !low.isNumber())
        return high;
    const Type other = asDecimal(low);
    if (high.size == 0 || other.size == 0)
        return Type::decimal(0, std::max(high.scale, other.scale));
    const int whole = std::max(high.size - high.scale, other.size - other.scale);
    const int scale = std::min(std::max(high.scale, other.scale), maxPrecision - whole);
    return Type::decimal(whole + scale, scale);
}

Type asDecimal(const Type& type) {
    switch (type.kind) {
    case TypeKind::Bit:
        return Type::decimal(1, 0);
    case TypeKind::TinyInt:
        return Type::decimal(3, 0);
    case TypeKind::SmallInt:
        return Type::decimal(5, 0);
    case TypeKind::BigInt:
        return Type::decimal(19, 0);
    case TypeKind::SmallMoney:
        return Type::decimal(10, 4);
    case TypeKind::Money:
        return Type::decimal(19, 4);
    case TypeKind::Decimal:
        return type;
    default:
        return Type::decimal(10, 0);
    }
}

Type exactType(const Code& value) {
    if (value.type.isInteger() && value.literal)
        return Type::decimal(int(value.literal->size() - value.literal->startsWith(u'-')), 0);
    return asDecimal(value.type);
}

Type textLike(const Type& model, qint64 size) {
    const bool unicode = isUnicode(model);
    const int limited = int(std::clamp<qint64>(size, 1, unicode ? longestNVarChar : longestVarChar));
    return {unicode ? TypeKind::NVarChar : TypeKind::VarChar,
            model.size == Type::unlimited ? Type::unlimited : limited};
}

bool isUnicode(const Type& type) {
    return type.kind == TypeKind::NChar || type.kind == TypeKind::NVarChar || type.kind == TypeKind::NText ||
           type.kind == TypeKind::Xml;
}

} // namespace kavrel::sql
