#include "forms/library/calendar_views.h"

namespace kavrel {

ChoiceItems calendarViews() {
    return {{int(CalendarView::Day), "Günlük"},
            {int(CalendarView::Week), "Haftalık"},
            {int(CalendarView::Month), "Aylık"},
            {int(CalendarView::Year), "Yıllık"}};
}

std::pair<QDate, QDate> calendarRange(CalendarView view, const QDate& day) {
    switch (view) {
    case CalendarView::Day:
        return {day, day.addDays(1)};
    case CalendarView::Month: {
        const QDate first(day.year(), day.month(), 1);
        return {first, first.addMonths(1)};
    }
    case CalendarView::Year:
        return {QDate(day.year(), 1, 1), QDate(day.year() + 1, 1, 1)};
    case CalendarView::Week:
        break;
    }
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(7)};
}

} // namespace kavrel
