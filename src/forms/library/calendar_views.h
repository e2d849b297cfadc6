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

/// The start of the occurrence that a recurring calendar row moves on to once it has reminded: the first whose
/// reminder, `minutesBefore` its start, lies after `now`, so that occurrences that passed meanwhile remind once.
/// None for a row that does not recur, whose reminder then ends. A row that was put off and already stands at its
/// next occurrence stays there.
std::optional<QDateTime> nextOccurrence(const Value& pattern, const QDateTime& start, int minutesBefore,
                                        const QDateTime& now);

/// The calendar rows (of JELTSCHEDULER) as the scheduler draws them, each with the hint that `hint` gives.
std::vector<SchedulerEntry> schedulerEntries(const DataSet& rows,
                                             const std::function<QString(const DataRow&)>& hint = {});

} // namespace kavrel
