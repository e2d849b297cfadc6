#include "platform/sql/value.h"

#include "platform/sql/error.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <ostream>

namespace kavrel {
namespace {

/// Without TZ, the C library looks at /etc/localtime again at each conversion of a local time, to see whether the
/// zone changed; with TZ naming that file, it reads it once. Named here as the program loads, before any thread starts:
/// a program that runs across a change of the system's zone takes the new one at its next start.
const bool zoneNamed = [] {
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists("/etc/localtime"))
        qputenv("TZ", ":/etc/localtime");
    return true;
}();

constexpr qint64 MillisecondsPerDay = 86'400'000;
constexpr qint64 JulianDayZero = 2'415'019;

double powerOfTen(int exponent) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return powers[exponent];
}

Moment momentOf(QDate date, QTime time) {
    return {(date.toJulianDay() - JulianDayZero) * MillisecondsPerDay + time.msecsSinceStartOfDay()};
}

std::pair<QDate, QTime> dateAndTime(Moment moment) {
    const qint64 time = (moment.milliseconds % MillisecondsPerDay + MillisecondsPerDay) % MillisecondsPerDay;
    return {QDate::fromJulianDay(JulianDayZero + (moment.milliseconds - time) / MillisecondsPerDay),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(time))};
}

double parseNumber(const QString& text) {
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return 0;
    if (plain.contains(',') && plain.lastIndexOf('.') < plain.indexOf(','))
        plain.remove('.').replace(',', '.');
    bool valid = false;
    const double number = plain.toDouble(&valid);
    if (!valid || !std::isfinite(number))
        throw Error(QString("'%1' geçerli bir sayı değil.").arg(text));
    return number;
}

Moment parseMoment(const QString& text) {
    static const QRegularExpression pattern(
        R"(^\s*(?:(\d{1,2})[./-](\d{1,2})[./-](\d{4})|(\d{4})[./-]?(\d\d)[./-]?(\d\d))?)"
        R"([ T]*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})\d*)?)?)?\s*$)");
    const auto match = pattern.match(text);
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date = match.hasCaptured(1)   ? QDate(number(3), number(2), number(1))
                       : match.hasCaptured(4) ? QDate(number(4), number(5), number(6))
                                              : QDate::fromJulianDay(JulianDayZero);
    const QTime time(number(7), number(8), number(9), match.captured(10).leftJustified(3, '0').toInt());
    if (!match.hasMatch() || !date.isValid() || !time.isValid())
        throw Error(QString("'%1' geçerli bir tarih değil.").arg(text));
    return momentOf(date, time);
}

QString decimalText(Decimal number) {
    const quint64 magnitude = number.units < 0 ? 0 - static_cast<quint64>(number.units) : number.units;
    QString digits = QString::number(magnitude).rightJustified(number.scale + 1, '0');
    if (number.scale > 0)
        digits.insert(digits.size() - number.scale, '.');
    return number.units < 0 ? '-' + digits : digits;
}

QStringView withoutTrailingBlanks(QStringView text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

template <class T>
int compareOrdered(T left, T right) {
    return left < right ? -1 : left > right;
}

} // namespace

Value::Value(QString text) : held(Kind::Text) { new (&this->text) QString(std::move(text)); }
Value::Value(const char* text) : Value(QString::fromUtf8(text)) {}
Value::Value(QByteArray bytes) : held(Kind::Bytes) { new (&this->bytes) QByteArray(std::move(bytes)); }

void Value::copySharedFrom(const Value& other) {
    if (held == Kind::Text)
        new (&text) QString(other.text);
    else
        new (&bytes) QByteArray(other.bytes);
}

// The moved-from value keeps its kind with an empty content, as a moved QString or QByteArray is left.
void Value::moveSharedFrom(Value& other) noexcept {
    if (held == Kind::Text)
        new (&text) QString(std::move(other.text));
    else
        new (&bytes) QByteArray(std::move(other.bytes));
}

Value& Value::assignShared(const Value& other) {
    if (this == &other)
        return *this;
    if (held == other.held)
        return held == Kind::Text ? (text = other.text, *this) : (bytes = other.bytes, *this);
    Value copy(other);
    return *this = std::move(copy);
}

Value& Value::assignShared(Value&& other) noexcept {
    if (this == &other)
        return *this;
    if (held == other.held) {
        if (held == Kind::Text)
            text = std::move(other.text);
        else
            bytes = std::move(other.bytes);
        return *this;
    }
    if (isShared(held))
        destroyShared();
    held = other.held;
    if (isShared(held))
        moveSharedFrom(other);
    else
        plain = other.plain;
    return *this;
}

void Value::destroyShared() noexcept {
    if (held == Kind::Text)
        text.~QString();
    else
        bytes.~QByteArray();
}

Value::Value(QDate date) {
    if (date.isValid())
        *this = momentOf(date, QTime(0, 0));
}

Value::Value(QTime time) {
    if (time.isValid())
        *this = Moment{time.msecsSinceStartOfDay()};
}

Value::Value(const QDateTime& moment) {
    if (moment.date().isValid())
        *this = momentOf(moment.date(), moment.time());
}

bool Value::toBool() const {
    if (const auto* text = getIf<QString>()) {
        if (text->compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text->compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}

qint64 Value::convertedToInt64() const {
    if (const auto* number = getIf<Decimal>(); number && number->scale == 0)
        return number->units;
    if (const auto* text = getIf<QString>()) {
        bool whole = false;
        if (const qint64 number = text->toLongLong(&whole); whole)
            return number;
    }
    const double number = toDouble();
    if (!(std::abs(number) < 9.2e18))
        throw Error(QString("%1 bir tamsayı için çok büyük.").arg(number));
    return std::llround(number);
}

double Value::convertedToDouble() const {
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Boolean:
        return *getIf<bool>();
    case Kind::Integer:
        return static_cast<double>(*getIf<qint64>());
    case Kind::Float:
        return *getIf<double>();
    case Kind::Decimal:
        return static_cast<double>(getIf<Decimal>()->units) / powerOfTen(getIf<Decimal>()->scale);
    case Kind::DateTime:
        return static_cast<double>(getIf<Moment>()->milliseconds) / MillisecondsPerDay;
    default:
        return parseNumber(toString());
    }
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
    case Kind::Integer:
        return QString::number(toInt64());
    case Kind::Float: {
        const double size = std::abs(toDouble());
        const bool plain = size == 0 || (size >= 1e-9 && size < 1e18);
        return QString::number(toDouble(), plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    case Kind::Decimal:
        return decimalText(*getIf<Decimal>());
    case Kind::Text:
        return *getIf<QString>();
    case Kind::DateTime: {
        const auto [date, time] = dateAndTime(toMoment());
        return date.toString(Qt::ISODate) + ' ' + time.toString(Qt::ISODateWithMs);
    }
    default:
        return QString::fromUtf8(*getIf<QByteArray>());
    }
}

Moment Value::toMoment() const {
    if (const auto* moment = getIf<Moment>())
        return *moment;
    if (const auto* text = getIf<QString>())
        return parseMoment(*text);
    return {std::llround(toDouble() * MillisecondsPerDay)};
}

QDateTime Value::toDateTime() const {
    if (isNull())
        return {};
    const auto [date, time] = dateAndTime(toMoment());
    return {date, time};
}

QDate Value::toDate() const { return isNull() ? QDate() : dateAndTime(toMoment()).first; }

QByteArray Value::toBytes() const {
    const auto* bytes = getIf<QByteArray>();
    return bytes ? *bytes : toString().toUtf8();
}

bool operator==(const Value& left, const Value& right) {
    if (left.kind() == Value::Kind::Integer && right.kind() == Value::Kind::Integer)
        return *left.getIf<qint64>() == *right.getIf<qint64>();
    if (left.isNumber() && right.isNumber())
        return compareValues(left, right) == 0;
    if (left.kind() != right.kind())
        return false;
    return left.isText() ? *left.getIf<QString>() == *right.getIf<QString>() : compareValues(left, right) == 0;
}

int compareValues(const Value& left, const Value& right) {
    using Kind = Value::Kind;
    const auto both = [&](Kind kind) { return left.kind() == kind && right.kind() == kind; };
    const auto either = [&](Kind kind) { return left.kind() == kind || right.kind() == kind; };
    if (both(Kind::Integer))
        return compareOrdered(*left.getIf<qint64>(), *right.getIf<qint64>());
    if (either(Kind::Null))
        return compareOrdered(!left.isNull(), !right.isNull());
    if (both(Kind::Text))
        return compareText(*left.getIf<QString>(), *right.getIf<QString>());
    if (either(Kind::DateTime))
        return compareOrdered(left.toMoment().milliseconds, right.toMoment().milliseconds);
    if (either(Kind::Bytes))
        return left.toBytes().compare(right.toBytes());
    return compareOrdered(left.toDouble(), right.toDouble());
}

int compareText(QStringView left, QStringView right) {
    thread_local const QCollator turkish = [] {
        QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    return left == right ? 0 : turkish.compare(withoutTrailingBlanks(left), withoutTrailingBlanks(right));
}

QString upperTurkish(QStringView text) {
    QString upper = text.toString();
    for (QChar& letter : upper)
        letter = letter == u'i' ? QChar(u'İ') : letter.toUpper();
    return upper;
}

QString lowerTurkish(QStringView text) {
    QString lower = text.toString();
    for (QChar& letter : lower)
        letter = letter == u'I' ? QChar(u'ı') : letter == u'İ' ? QChar(u'i') : letter.toLower();
    return lower;
}

void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.isNull() ? "NULL" : value.isText() ? '"' + value.toString() + '"' : value.toString()).toStdString();
}

} // namespace kavrel
