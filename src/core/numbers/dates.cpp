#include "core/numbers/dates.h"

#include "core/messages/catalogue.h"
#include "core/text/text.h"
#include "platform/data/formats.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int Minute = 60;
constexpr int Hour = 60 * Minute;
constexpr int Day = 24 * Hour;

/// A year of two digits lies within fifty years of today.
int fullYear(const QString& digits) {
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    const int earliest = QDate::currentDate().year() - 50;
    return earliest + (year - earliest % 100 + 100) % 100;
}

/// `order` is "ymd", "dmy" or another arrangement of those letters. A time after the date is passed over.
QDate dateInOrder(const QString& text, const QString& order) {
    static const QRegularExpression threeNumbers(R"(^\s*(\d{1,4})[-/.](\d{1,4})[-/.](\d{1,4})(?:$|[\sT]))");
    const auto match = threeNumbers.match(text);
    if (!match.hasMatch())
        return {};
    const auto part = [&](QChar letter) { return match.captured(int(order.indexOf(letter)) + 1); };
    return {fullYear(part(u'y')), part(u'm').toInt(), part(u'd').toInt()};
}

[[noreturn]] void refuseDate(const QString& text) { throw Error("'" + text + "' geçerli bir tarih değil."); }

QDate validOrRaise(QDate date, const QString& text) {
    if (!date.isValid())
        refuseDate(text);
    return date;
}

} // namespace

int DaysInMonthOf(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

QString DateToIsoStr(QDate date) { return date.toString(Qt::ISODate); }

QString FormatDateTimeByMask(const QString& mask, const QDateTime& moment) { return formatDate(moment, mask); }

QDate ParseDateText(const QString& text) {
    const bool yearFirst = DigitsPart(text.trimmed(), TextRun::Leading).size() > 2;
    const QDate date = dateInOrder(text, yearFirst ? "ymd" : "dmy");
    return date.isValid() ? date : QDate(QDate::currentDate().year(), 1, 1);
}

QDate ParseDateByMask(const QString& text, const QString& mask) {
    if (mask.isEmpty())
        return validOrRaise(dateInOrder(text, "dmy"), text);
    const auto under = [&](QChar letter) {
        QString characters;
        for (qsizetype i = 0; i < std::min(mask.size(), text.size()); ++i)
            if (mask[i] == letter)
                characters += text[i];
        return characters;
    };
    return validOrRaise(dateInOrder(under(u'Y') + u'-' + under(u'M') + u'-' + under(u'D'), "ymd"), text);
}

QDate StrToDateByFormat(const QString& text, const QString& mask) {
    if (IsBlankOrNullText(text))
        return {};
    QString order;
    for (const QChar letter : mask.toLower())
        if (QStringView(u"ymd").contains(letter) && !order.contains(letter))
            order += letter;
    return validOrRaise(dateInOrder(text, order.size() == 3 ? order : "dmy"), text);
}

QString DateTimeToXSDateTime(const QDateTime& moment) {
    return moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString DateToXSDate(QDate date) { return DateToIsoStr(date); }

QDateTime XSDateTimeToDateTime(const QString& text) {
    const QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        refuseDate(text);
    return moment.toLocalTime();
}

int DurationUnitSeconds(int code) {
    if (code == 7601 || code == 7603 || code == 7608)
        return Minute;
    return code == 7605 || code == 7606 || code == 7609 ? 1 : Hour;
}

QString SecondsToDurationText(double seconds) {
    auto rest = static_cast<qint64>(seconds);
    QStringList parts;
    for (const auto& [length, unit] : {std::pair{Day, "MsgGun"}, {Hour, "MsgSaat"}, {Minute, "MsgDk"}, {1, "MsgSn"}}) {
        if (rest >= length)
            parts += QString::number(rest / length) + u' ' + messageText(unit);
        rest %= length;
    }
    return parts.join(u' ');
}

QString SecondsToDurationPart(DurationPart mode, double seconds) {
    if (seconds <= 0)
        return {};
    const auto whole = static_cast<qint64>(seconds);
    switch (mode) {
    case DurationPart::Minutes:
        return QString::number(whole % Hour / Minute);
    case DurationPart::Hours:
        return QString::number(whole % Day / Hour);
    case DurationPart::WithoutSeconds:
        return SecondsToDurationText(double(whole - whole % Minute));
    }
    return {};
}

} // namespace kavrel
