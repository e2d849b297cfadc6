#pragma once

#include "platform/ui/edits/editor.h"

#include <QDate>

namespace kavrel {

/// How much of a calendar a window shows at once.
enum class CalendarView { Day = 0, Week = 1, Month = 2, Year = 3 };

/// "Günlük", "Haftalık", "Aylık" and "Yıllık".
ChoiceItems calendarViews();

/// The first day of the view around the date, and the day after its last.
std::pair<QDate, QDate> calendarRange(CalendarView view, const QDate& day);

} // namespace kavrel
