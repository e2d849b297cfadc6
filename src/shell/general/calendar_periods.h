#pragma once

/// The named months, weeks and days by which budgets and plans group dates.
namespace kavrel {

enum CalendarPeriodType { MonthlyPeriod = 15130, WeeklyPeriod = 15131, DailyPeriod = 15132 };

/// Adds those of a year that the log-on's period lacks; weeks that it has are rewritten. All or nothing.
void generateCalendarPeriods(CalendarPeriodType type, int year);

} // namespace kavrel
