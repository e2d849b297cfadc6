#include "forms/library/calendar_views.h"

#include "platform/data/dataset.h"
#include "platform/ui/look/theme.h"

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

namespace kavrel {

namespace {

/// Rows that never chose a label (0 or null) show the theme's colour, like those of the default label.
QColor labelOf(qint64 stored) { return stored == 0 ? QColor() : colorFromNumber(stored); }

} // namespace

int recurrenceDays(const Value& pattern) {
    const QByteArray text = pattern.toBytes().trimmed();
    return text.startsWith('D') ? std::max(0, text.mid(1).toInt()) : 0;
}

std::vector<SchedulerEntry> schedulerEntries(const DataSet& rows, const std::function<QString(const DataRow&)>& hint) {
    std::vector<SchedulerEntry> entries;
    for (const DataRow& row : rows.rows())
        entries.push_back({.id = row["JELTSCHEDULERID"].AsInteger(),
                           .caption = row["CAPTION"].AsString(),
                           .start = row["STARTDATE"].AsDateTime(),
                           .finish = row["FINISHDATE"].AsDateTime(),
                           .label = labelOf(row["LABELCOLOR"].AsLargeInt()),
                           .everyDays = recurrenceDays(row["RECURRENCEINFO"].value()),
                           .hint = hint ? hint(row) : QString()});
    return entries;
}

} // namespace kavrel
