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

Recurrence recurrenceOf(const Value& pattern) { return Recurrence::parse(pattern.toBytes()); }

std::optional<QDateTime> nextOccurrence(const Value& pattern, const QDateTime& start, int minutesBefore,
                                        const QDateTime& now) {
    const Recurrence recurrence = recurrenceOf(pattern);
    if (!recurrence.recurs() || !start.isValid())
        return std::nullopt;
    const QDateTime next = recurrence.after(start, now.addSecs(60 * qint64(minutesBefore)));
    return next.isValid() ? std::optional(next) : std::nullopt;
}

std::vector<SchedulerEntry> schedulerEntries(const DataSet& rows, const std::function<QString(const DataRow&)>& hint) {
    std::vector<SchedulerEntry> entries;
    for (const DataRow& row : rows.rows())
        entries.push_back({.id = row["JELTSCHEDULERID"].AsInteger(),
                           .caption = row["CAPTION"].AsString(),
                           .start = row["STARTDATE"].AsDateTime(),
                           .finish = row["FINISHDATE"].AsDateTime(),
                           .label = labelOf(row["LABELCOLOR"].AsLargeInt()),
                           .recurrence = recurrenceOf(row["RECURRENCEINFO"].value()),
                           .hint = hint ? hint(row) : QString()});
    return entries;
}

} // namespace kavrel
