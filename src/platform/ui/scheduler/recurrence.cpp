#include "platform/ui/scheduler/recurrence.h"

#include <QRegularExpression>

namespace kavrel {

Recurrence Recurrence::parse(const QByteArray& stored) {
    static const QRegularExpression pattern("^([DWM])(\\d+)(?::([01]{7}))?$");
    const auto match = pattern.match(QString::fromLatin1(stored.trimmed()));
    if (!match.hasMatch())
        return {};
    Recurrence recurrence;
    recurrence.every = match.captured(2).toInt();
    const QChar unit = match.captured(1).front();
    recurrence.unit = unit == 'D' ? Unit::Days : unit == 'W' ? Unit::Weeks : Unit::Months;
    if (recurrence.unit == Unit::Weeks) {
        recurrence.weekdays = match.captured(3).toLatin1();
        // Weeks without a weekday chosen would stand nowhere.
        if (!recurrence.weekdays.contains('1'))
            return {};
    }
    return recurrence.every > 0 ? recurrence : Recurrence{};
}

QByteArray Recurrence::stored() const {
    if (!recurs())
        return {};
    const QByteArray count = QByteArray::number(every);
    switch (unit) {
    case Unit::Days:
        return "D" + count;
    case Unit::Weeks:
        return "W" + count + ":" + weekdays;
    case Unit::Months:
        return "M" + count;
    case Unit::None:
        break;
    }
    return {};
}

QDateTime Recurrence::after(const QDateTime& start, const QDateTime& moment) const {
    if (start > moment)
        return start;
    if (!recurs())
        return {};
    switch (unit) {
    case Unit::Days: {
        const qint64 steps = start.daysTo(moment) / every;
        for (QDateTime next = start.addDays(steps * every);; next = next.addDays(every))
            if (next > moment)
                return next;
    }
    case Unit::Months: {
        // Counted from the start each time, so that the 31st comes back after a shorter month.
        qint64 months =
            (qint64(moment.date().year()) - start.date().year()) * 12 + moment.date().month() - start.date().month();
        for (qint64 k = std::max<qint64>(0, months / every - 1);; ++k)
            if (const QDateTime next = start.addMonths(int(k * every)); next > moment)
                return next;
    }
    case Unit::Weeks: {
        const QDate firstMonday = start.date().addDays(1 - start.date().dayOfWeek());
        QDate day = std::max(start.date(), moment.date());
        for (int tried = 0; tried < 7 * every + 7; ++tried, day = day.addDays(1)) {
            const bool inWeek = (firstMonday.daysTo(day) / 7) % every == 0;
            const QDateTime next(day, start.time(), start.timeZone());
            if (inWeek && weekdays[day.dayOfWeek() - 1] == '1' && next > moment && next >= start)
                return next;
        }
        return {};
    }
    case Unit::None:
        break;
    }
    return {};
}

} // namespace kavrel
