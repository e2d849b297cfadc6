#pragma once

#include "platform/ui/edits/editor.h"
#include "platform/ui/scheduler/scheduler.h"

#include <QDate>

#include <functional>
#include <optional>

namespace kavrel {

class DataSet;
class DataRow;

/// How much of a calendar a window shows at once.
enum class CalendarView { Day = 0, Week = 1, Month = 2, Year = 3 };

/// "Günlük", "Haftalık", "Aylık" and "Yıllık".
ChoiceItems calendarViews();

/// The first day of the view around the date, and the day after its last.
std::pair<QDate, QDate> calendarRange(CalendarView view, const QDate& day);

/// How a calendar row recurs, from its stored pattern (`RECURRENCEINFO`).
Recurrence recurrenceOf(const Value& pattern);

/// The seconds by which a recurring calendar row's reminder, start and finish move on to its first occurrence whose
/// reminder lies after `now`, so that occurrences that passed meanwhile remind once; none for a row that does not
/// recur, whose reminder then ends.
std::optional<qint64> reminderMove(const Value& pattern, const QDateTime& start, const QDateTime& reminder,
                                   const QDateTime& now);

/// The calendar rows (of JELTSCHEDULER) as the scheduler draws them, each with the hint that `hint` gives.
std::vector<SchedulerEntry> schedulerEntries(const DataSet& rows,
                                             const std::function<QString(const DataRow&)>& hint = {});

} // namespace kavrel
