#include "crm/activities/agenda_reminder.h"

namespace kavrel {

AgendaReminder agendaReminder(const QDate& date, const QTime& time, int lead, const QDateTime& now) {
    constexpr int DayAndAMinute = 1441;
    const QDateTime base(date, lead < DayAndAMinute && time.isValid() ? time : QTime(0, 0));
    if (now > base)
        lead = 0;
    return {.at = base.addSecs(-60LL * lead), .lead = lead, .on = lead > 0};
}

} // namespace kavrel
