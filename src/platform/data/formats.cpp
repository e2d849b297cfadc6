#include "platform/data/formats.h"
#include "platform/data/powers_of_ten.h"

#include <QHashFunctions>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace kavrel {
namespace {

bool isPlaceholder(QChar letter) { return letter == '#' || letter == '0' || letter == ',' || letter == '.'; }

/// A text of a pattern, without its quotes.
void appendLiteral(QString& text, QStringView part) {
    for (const QChar letter : part) {
        if (letter != '"' && letter != '\'')
            text += letter;
    }
}

/// One section of a pattern: a text, the digits' placeholders, a text. Edits and grids format each number that they
/// show through here, so the text is written at once, without a string for each of its parts.
QString formatMagnitude(double magnitude, QStringView section) {
    const qsizetype start = std::ranges::find_if(section, isPlaceholder) - section.begin();
    const qsizetype end = std::find_if_not(section.begin() + start, section.end(), isPlaceholder) - section.begin();
    QString text;
    if (start == end) {
        appendLiteral(text, section);
        return text;
    }

    const QStringView digits = section.mid(start, end - start);
    const qsizetype point = digits.contains('.') ? digits.indexOf('.') : digits.size();
    const QStringView decimals = digits.mid(std::min(point + 1, digits.size()));
    const int mostDecimals = static_cast<int>(decimals.size() - decimals.count(','));
    const qsizetype leastDecimals = decimals.lastIndexOf('0') + 1;

    const QString plain = QString::number(roundDecimal(magnitude, mostDecimals), 'f', mostDecimals);
    const qsizetype dot = plain.indexOf('.');
    const QStringView whole = dot < 0 ? QStringView(plain) : QStringView(plain).left(dot);
    QStringView fraction = dot < 0 ? QStringView() : QStringView(plain).mid(dot + 1);
    while (fraction.size() > leastDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    // The whole part is padded with zeros to the pattern's and, when it groups, parted by thousands.
    const qsizetype zeros = std::max(digits.left(point).count('0') - whole.size(), qsizetype(0));
    const qsizetype wholeLength = zeros + whole.size();
    const bool groups = digits.contains(',');

    text.reserve(section.size() + wholeLength + wholeLength / 3 + fraction.size() + 1);
    appendLiteral(text, section.left(start));
    for (qsizetype place = 0; place < wholeLength; ++place) {
        if (groups && place > 0 && (wholeLength - place) % 3 == 0)
            text += '.';
        text += place < zeros ? QChar('0') : whole[place - zeros];
    }
    if (!fraction.isEmpty())
        text.append(',').append(fraction);
    appendLiteral(text, section.mid(end));
    return text;
}

/// The same pattern in Qt's letters.
QString qtDatePattern(const QString& pattern) {
    QString translated;
    bool afterHours = false;
    for (const QChar letter : pattern.toLower()) {
        if (letter.isLetter() && letter != 'm')
            afterHours = letter == 'h';
        translated += letter == 'n' ? 'm' : letter == 'm' && !afterHours ? 'M' : letter == '/' ? '.' : letter;
    }
    return translated;
}

int fullYear(QStringView digits) {
    if (digits.isEmpty())
        return QDate::currentDate().year();
    const int year = digits.toInt();
    return digits.size() > 2 ? year : year + (year < 70 ? 2000 : 1900);
}

} // namespace

double roundDecimal(double number, int decimals) {
    const double scale = powerOfTen(decimals);
    double scaled = number * scale;
    if (!(std::abs(scaled) < 1e15))
        return number;

    // Below 1e15 the whole part and the fraction are exact, so the rounding is worked out here, as std::round
    // would give it, without a call for each amount assigned.
    const auto whole = [](double of) { return static_cast<double>(static_cast<qint64>(of)); };
    // Near a half, binary noise decides the direction; 15 digits are all that the number really has.
    if (std::abs(std::abs(scaled - whole(scaled)) - 0.5) < 0.25) {
        char digits[32];
        const auto written = std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::scientific, 14);
        std::from_chars(digits, written.ptr, scaled);
    }
    const double truncated = whole(scaled);
    const double away = std::abs(scaled - truncated) >= 0.5 ? (scaled < 0 ? -1.0 : 1.0) : 0.0;
    return (truncated + away) / scale + 0.0;
}

namespace {

QString formatted(double number, const QString& pattern) {
    if (pattern.isEmpty()) {
        const int wholeDigits = std::abs(number) < 1 ? 1 : static_cast<int>(std::log10(std::abs(number))) + 1;
        return formatted(number, "0." + QString(std::clamp(15 - wholeDigits, 0, 10), '#'));
    }
    // The sections for positive numbers, for negative ones and for zero, as far as the pattern has them.
    const QStringView all(pattern);
    const qsizetype first = all.indexOf(';');
    const QStringView positive = first < 0 ? all : all.left(first);
    const QStringView rest = first < 0 ? QStringView() : all.mid(first + 1);
    const qsizetype second = first < 0 ? -1 : rest.indexOf(';');
    const QStringView negative = second < 0 ? rest : rest.left(second);
    const bool ownNegative = first >= 0 && !negative.isEmpty();
    // A number is written by how it shows: one that rounds to nothing, such as the noise left in a balance, is zero.
    if (const QStringView section = number < 0 && ownNegative ? negative : positive;
        number != 0 && std::abs(number) < 0.5 && std::ranges::any_of(section, isPlaceholder) &&
        formatMagnitude(std::abs(number), section) == formatMagnitude(0, section))
        number = 0;
    if (number == 0 && second >= 0) {
        const QStringView zero = rest.mid(second + 1);
        return formatMagnitude(0, zero.left(zero.indexOf(';')));
    }
    if (number >= 0)
        return formatMagnitude(number + 0.0, positive);
    if (ownNegative)
        return formatMagnitude(-number, negative);
    const QString magnitude = formatMagnitude(-number, positive);
    return magnitude == formatMagnitude(0, positive) ? magnitude : '-' + magnitude;
}

} // namespace

QString formatNumber(double number, const QString& pattern) {
    // Edits and grids show the same numbers by the same patterns again at each change of their record, so the last
    // texts are kept, by the number's bits (0 and -0 apart) and the pattern's letters.
    struct Kept {
        quint64 bits = 0;
        QString pattern, text;
        bool filled = false;
    };
    constexpr size_t slots = 256;
    thread_local std::array<Kept, slots> kept;
    const auto bits = std::bit_cast<quint64>(number);
    Kept& slot = kept[(qHash(pattern) ^ (bits * 0x9E3779B97F4A7C15ull >> 32)) % slots];
    if (!slot.filled || slot.bits != bits || slot.pattern != pattern)
        slot = {bits, pattern, formatted(number, pattern), true};
    return slot.text;
}

QString formatDate(const QDateTime& moment, const QString& pattern) {
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    if (!moment.date().isValid())
        return {};
    if (!pattern.isEmpty())
        return turkish.toString(moment, qtDatePattern(pattern));
    const QString date = moment.date().toString(u"dd.MM.yyyy");
    return moment.time() == QTime(0, 0) ? date : date + ' ' + moment.time().toString(u"hh:mm:ss");
}

std::optional<double> readNumber(const QString& text) {
    static const QRegularExpression turkish(R"(^[+-]?([1-9]\d{0,2}(\.\d{3})+|\d*)(,\d*)?$)");
    static const QRegularExpression pointed(R"(^[+-]?\d*\.\d*$)");
    QString plain = text.trimmed();
    if (turkish.match(plain).hasMatch())
        plain.remove('.').replace(',', '.');
    else if (!pointed.match(plain).hasMatch())
        return std::nullopt;
    bool valid = false;
    const double number = plain.toDouble(&valid);
    return valid && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<QDateTime> readDate(const QString& text) {
    static const QRegularExpression pattern(
        R"(^(?|(?<d>\d{1,2})[./-](?<m>\d{1,2})(?:[./-](?<y>\d{4}|\d\d)?)?|(?<d>\d\d)(?<m>\d\d)(?<y>\d{4}|\d\d)?))"
        R"((?:\s+(?<h>\d{1,2}):(?<n>\d{1,2})(?::(?<s>\d{1,2})(?:\.\d+)?)?)?$)");
    static const QRegularExpression iso(R"(^(\d{4})[./-](\d{1,2})[./-](\d{1,2})[T ]?)");
    const auto match = pattern.match(text.trimmed().replace(iso, R"(\3.\2.\1 )").trimmed());
    const auto number = [&](QStringView group) { return match.capturedView(group).toInt(); };
    const QDate date(fullYear(match.capturedView(u"y")), number(u"m"), number(u"d"));
    const QTime time(number(u"h"), number(u"n"), number(u"s"));
    if (!match.hasMatch() || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace kavrel
