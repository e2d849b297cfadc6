#pragma once

#include <QDateTime>

namespace kavrel {

class Form;

/// Whether documents of the kind keep entries in the work calendar: some kinds, while the calendar is switched on,
/// most of them only with their own switch too.
bool IsDocSchedulerEnabled(int kind);

/// The entries of the work calendar whose reminder is due: those of alerts run their report or show their rows,
/// the others are listed in the reminder window, which is answered. Each entry reminds once, a recurring one once
/// an occurrence. Null when no entry was due that the window lists.
Form* remindDueEntries(const QDateTime& now);

/// Starts the reminders of the calendar where they have not started yet, so that a new entry reminds like the others.
void refreshCalendarReminders();

} // namespace kavrel
