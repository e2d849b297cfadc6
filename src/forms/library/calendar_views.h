#pragma once

#include "platform/ui/edits/editor.h"
#include "platform/ui/scheduler/scheduler.h"

#include <QDate>

#include <functional>

namespace kavrel {

class DataSet;
class DataRow;

/// How much of a calendar a window shows at once.
enum class CalendarView { Day = 0, Week = 1, Month = 2, Year = 3 };

/// "Günlük", "Haftalık", "Aylık" and "Yıllık".
ChoiceItems calendarViews();

/// The first day of the view around the date, and the day after its last.
std::pair<QDate, QDate> calendarRange(CalendarView view, const QDate& day);

/// The days between the occurrences of a recurring calendar row; 0 for one that does not recur. The pattern is
/// kept as "D" and the number of days.
int recurrenceDays(const Value& pattern);

/// The calendar rows (of JELTSCHEDULER) as the scheduler draws them, each with the hint that `hint` gives.
std::vector<SchedulerEntry> schedulerEntries(const DataSet& rows,
                                             const std::function<QString(const DataRow&)>& hint = {});

} // namespace kavrel
