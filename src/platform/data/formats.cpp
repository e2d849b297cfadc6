#include "platform/data/formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace kavrel {
namespace {

QString grouped(QString digits) {
    for (qsizetype place = digits.size() - 3; place > 0; place -= 3)
        digits.insert(place, '.');
    return digits;
}

bool isPlaceholder(QChar letter) { return letter == '#' || letter == '0' || letter == ',' || letter == '.'; }

QString literal(QStringView text) { return text.toString().remove('"').remove('\''); }

/// One section of a pattern: a text, the digits' placeholders, a text.
QString formatMagnitude(double magnitude, QStringView section) {
    const qsizetype start = std::ranges::find_if(section, isPlaceholder) - section.begin();
    const qsizetype end = std::find_if_not(section.begin() + start, section.end(), isPlaceholder) - section.begin();
    if (start == end)
        return literal(section);

    const QStringView digits = section.mid(start, end - start);
    const qsizetype point = digits.contains('.') ? digits.indexOf('.') : digits.size();
    const QStringView decimals = digits.mid(std::min(point + 1, digits.size()));
    const int mostDecimals = static_cast<int>(decimals.size() - decimals.count(','));
    const qsizetype leastDecimals = decimals.lastIndexOf('0') + 1;

    const QString plain = QString::number(roundDecimal(magnitude, mostDecimals), 'f', mostDecimals);
    QString whole = plain.section('.', 0, 0).rightJustified(digits.left(point).count('0'), '0');
    QString fraction = plain.section('.', 1);
    while (fraction.size() > leastDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    if (digits.contains(','))
        whole = grouped(whole);
    return literal(section.left(start)) + whole + (fraction.isEmpty() ? "" : ',' + fraction) +
           literal(section.mid(end));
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
    const double scale = std::pow(10.0, decimals);
    double scaled = number * scale;
    if (!(std::abs(scaled) < 1e15))
        return number;

    // Near a half, binary noise decides the direction; 15 digits are all that the number really has.
    if (std::abs(std::abs(scaled - std::trunc(scaled)) - 0.5) < 0.25) {
        char digits[32];
        const auto written = std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::scientific, 14);
        std::from_chars(digits, written.ptr, scaled);
    }
    return std::round(scaled) / scale + 0.0;
}

QString formatNumber(double number, const QString& pattern) {
    if (pattern.isEmpty()) {
        const int wholeDigits = std::abs(number) < 1 ? 1 : static_cast<int>(std::log10(std::abs(number))) + 1;
        return formatNumber(number, "0." + QString(std::clamp(15 - wholeDigits, 0, 10), '#'));
    }
    const auto sections = QStringView(pattern).split(';');
    if (number == 0 && sections.size() > 2)
        return formatMagnitude(0, sections[2]);
    if (number >= 0)
        return formatMagnitude(number + 0.0, sections[0]);
    if (sections.size() > 1 && !sections[1].isEmpty())
        return formatMagnitude(-number, sections[1]);
    const QString magnitude = formatMagnitude(-number, sections[0]);
    return magnitude == formatMagnitude(0, sections[0]) ? magnitude : '-' + magnitude;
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
