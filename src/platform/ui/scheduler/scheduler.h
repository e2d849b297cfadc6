#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/scheduler/recurrence.h"

#include <QDateTime>

#include <vector>

namespace kavrel {

/// How much of the calendar the scheduler shows at once.
enum class SchedulerView { Day = 0, Week = 1, Month = 2, Year = 3 };

/// The first day of the view around the date, and the day after its last.
std::pair<QDate, QDate> schedulerRange(SchedulerView view, const QDate& day);

/// An entry as the scheduler draws it. One that recurs stands again at each occurrence of its pattern from its
/// start on.
struct SchedulerEntry {
    int id = 0;
    QString caption;
    QDateTime start, finish;
    QColor label; ///< invalid: the theme's colour
    Recurrence recurrence;
    QString hint;
};

/// One appearance of an entry in the view.
struct SchedulerOccurrence {
    int id = 0;
    QDateTime start, finish;
    QString caption;
    bool operator==(const SchedulerOccurrence&) const = default;
};

/// A calendar of entries by day, week, month (the days of the month as a time grid of hours) or year.
/// Double clicking an entry opens it; double clicking a free time asks for a new entry there.
class TupScheduler : public Control {
public:
    TupScheduler();

    Event<TupScheduler&, const SchedulerOccurrence&> OnOpenEntry;
    Event<TupScheduler&, const QDateTime&> OnNewEntry;
    Event<TupScheduler&> OnSelect;

    void setView(SchedulerView view);
    SchedulerView view() const { return view_; }
    void setDate(const QDate& day);
    QDate date() const { return date_; }
    std::pair<QDate, QDate> range() const { return schedulerRange(view_, date_); }
    void setEntries(std::vector<SchedulerEntry> entries);

    /// The occurrences that stand in the view, by start.
    std::vector<SchedulerOccurrence> occurrences() const;
    /// Shows the day of the entry's start and selects it.
    void select(int id, const QDateTime& start);
    int selectedId() const { return selected_.id; }
    const SchedulerOccurrence& selected() const { return selected_; }
    QDateTime selectedTime() const { return selectedTime_; }

    /// What a click at this time does: chooses the time and the entry there, if any.
    void selectAt(const QDateTime& at);
    /// What a double click at this time does: opens the entry there, or asks for a new one.
    void activate(const QDateTime& at);
    /// The occurrence shown at a time, or one with id 0.
    SchedulerOccurrence occurrenceAt(const QDateTime& at) const;

    bool grows() const override { return true; }
    bool takesFocus() const override { return true; }

protected:
    QWidget* createWidget() override;
    void handleKey(KeyEvent& key) override;

private:
    friend class SchedulerCanvas;
    std::vector<SchedulerEntry> entries_;
    SchedulerView view_ = SchedulerView::Week;
    QDate date_ = QDate::currentDate();
    SchedulerOccurrence selected_;
    QDateTime selectedTime_;

    void repaint();
};

} // namespace kavrel
