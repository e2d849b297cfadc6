#include "forms/library/calendar_views.h"

#include "platform/ui/scheduler/scheduler.h"

namespace kavrel {

ChoiceItems calendarViews() {
    return {{int(CalendarView::Day), "Günlük"},
            {int(CalendarView::Week), "Haftalık"},
            {int(CalendarView::Month), "Aylık"},
            {int(CalendarView::Year), "Yıllık"}};
}

std::pair<QDate, QDate> calendarRange(CalendarView view, const QDate& day) {
    return schedulerRange(SchedulerView(int(view)), day);
}

} // namespace kavrel
