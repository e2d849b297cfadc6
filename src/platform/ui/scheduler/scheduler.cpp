#include "platform/ui/scheduler/scheduler.h"

#include "platform/ui/look/theme.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace kavrel {

std::pair<QDate, QDate> schedulerRange(SchedulerView view, const QDate& day) {
    switch (view) {
    case SchedulerView::Day:
        return {day, day.addDays(1)};
    case SchedulerView::Month: {
        const QDate first(day.year(), day.month(), 1);
        return {first, first.addMonths(1)};
    }
    case SchedulerView::Year:
        return {QDate(day.year(), 1, 1), QDate(day.year() + 1, 1, 1)};
    case SchedulerView::Week:
        break;
    }
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(7)};
}

namespace {

constexpr int RulerWidth = 64, HeaderHeight = 26, LaneHeight = 22, MonthLabelWidth = 76;
constexpr int DaySeconds = 24 * 3600;

const QLocale turkish(QLocale::Turkish);

/// Where the parts of a view lie in a widget of the given size, and which time a point stands for.
struct Geometry {
    SchedulerView view;
    QDate from, until;
    QRect area; // below the headers, right of the ruler

    int days() const { return int(from.daysTo(until)); }

    static Geometry of(const TupScheduler& scheduler, const QSize& size) {
        const auto [from, until] = scheduler.range();
        const bool year = scheduler.view() == SchedulerView::Year;
        const int left = year ? MonthLabelWidth : RulerWidth;
        const int top = scheduler.view() == SchedulerView::Month ? 2 * HeaderHeight : HeaderHeight;
        return {scheduler.view(), from, until,
                QRect(left, top, std::max(1, size.width() - left - 1), std::max(1, size.height() - top - 1))};
    }

    bool timeGrid() const { return view == SchedulerView::Day || view == SchedulerView::Week; }

    double columnWidth() const {
        return double(area.width()) / (view == SchedulerView::Year ? 31 : std::max(1, days()));
    }

    /// The time at a point: a quarter of an hour in the day and week views, an hour in the month's time grid, the
    /// day in the year view.
    QDateTime timeAt(const QPoint& point) const {
        const int column = std::clamp(int((point.x() - area.left()) / columnWidth()), 0,
                                      view == SchedulerView::Year ? 30 : days() - 1);
        if (view == SchedulerView::Year) {
            const int month = std::clamp((point.y() - area.top()) * 12 / std::max(1, area.height()), 0, 11);
            const QDate first(from.year(), month + 1, 1);
            return QDateTime(first.addDays(std::min(column, first.daysInMonth() - 1)), {});
        }
        if (view == SchedulerView::Month) {
            const double inDay = (point.x() - area.left()) / columnWidth() - column;
            return QDateTime(from.addDays(column), QTime(std::clamp(int(inDay * 24), 0, 23), 0));
        }
        const double share = double(std::clamp(point.y() - area.top(), 0, area.height() - 1)) / area.height();
        const int quarter = int(share * 96);
        return QDateTime(from.addDays(column), QTime(quarter / 4, quarter % 4 * 15));
    }

    /// The rectangle of an occurrence on one of its days (time grids), in its lane (month), or of its day (year).
    QRect place(const SchedulerOccurrence& occurrence, int lane) const {
        const double width = columnWidth();
        if (view == SchedulerView::Year) {
            const QDate day = occurrence.start.date();
            const int height = area.height() / 12;
            return QRect(area.left() + int((day.day() - 1) * width), area.top() + (day.month() - 1) * height,
                         int(width), height)
                .adjusted(1, 1, -1, -1);
        }
        if (view == SchedulerView::Month) {
            const double hours = from.startOfDay().secsTo(occurrence.start) / 3600.0;
            const double duration = std::max(1.0, occurrence.start.secsTo(occurrence.finish) / 3600.0);
            const int x = area.left() + int(hours * width / 24);
            // At least a day wide, so that its caption can be read; overlapping ones take lanes.
            const int length = std::max(int(duration * width / 24), int(width) - 4);
            return QRect(std::min(x, area.right() - length), area.top() + lane * LaneHeight + 2, length,
                         LaneHeight - 4);
        }
        // One that began before the view is drawn from its first day on.
        const QDate day = std::max(occurrence.start.date(), from);
        const int column = int(from.daysTo(day));
        const auto y = [&](const QDateTime& at) {
            const qint64 seconds = std::clamp<qint64>(day.startOfDay().secsTo(at), 0, DaySeconds);
            return area.top() + int(seconds * area.height() / DaySeconds);
        };
        const int top = y(occurrence.start);
        const int bottom = std::max(y(occurrence.finish), top + LaneHeight - 4);
        return QRect(area.left() + int(column * width) + 2, top, int(width) - 4, bottom - top);
    }
};

QColor fillOf(const QColor& label) { return label.isValid() ? label : theme::selection; }

QColor textOn(const QColor& fill) { return fill.lightness() < 140 ? QColor(Qt::white) : theme::text; }

} // namespace

class SchedulerCanvas final : public QWidget {
public:
    explicit SchedulerCanvas(TupScheduler& scheduler) : scheduler_(scheduler) {
        setMinimumSize(480, 300);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme::surface);
        const Geometry geometry = Geometry::of(scheduler_, size());
        placed_.clear();
        paintHeaders(painter, geometry);
        paintGrid(painter, geometry);
        paintEntries(painter, geometry);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint point = event->position().toPoint();
        const SchedulerOccurrence* hit = hitAt(point);
        scheduler_.selectedTime_ = Geometry::of(scheduler_, size()).timeAt(point);
        scheduler_.selected_ = hit ? *hit : SchedulerOccurrence{};
        scheduler_.OnSelect(scheduler_);
        update();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QPoint point = event->position().toPoint();
        if (const SchedulerOccurrence* hit = hitAt(point)) {
            scheduler_.selected_ = *hit;
            scheduler_.OnOpenEntry(scheduler_, *hit);
        } else {
            scheduler_.OnNewEntry(scheduler_, Geometry::of(scheduler_, size()).timeAt(point));
        }
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const SchedulerOccurrence* hit = hitAt(help->pos());
            QString text;
            if (hit) {
                const auto entry = std::find_if(scheduler_.entries_.begin(), scheduler_.entries_.end(),
                                                [&](const SchedulerEntry& e) { return e.id == hit->id; });
                text = hit->caption + "\n" + turkish.toString(hit->start, "dd.MM.yyyy HH:mm") + " - " +
                       turkish.toString(hit->finish, "HH:mm");
                if (entry != scheduler_.entries_.end() && !entry->hint.isEmpty())
                    text += "\n" + entry->hint;
            }
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QWidget::event(event);
    }

private:
    TupScheduler& scheduler_;
    std::vector<std::pair<QRect, SchedulerOccurrence>> placed_;

    const SchedulerOccurrence* hitAt(const QPoint& point) const {
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it)
            if (it->first.contains(point))
                return &it->second;
        return nullptr;
    }

    void paintHeaders(QPainter& painter, const Geometry& geometry) {
        painter.setPen(theme::muted);
        const double width = geometry.columnWidth();
        if (geometry.view == SchedulerView::Year) {
            for (int day = 0; day < 31; ++day)
                painter.drawText(QRectF(geometry.area.left() + day * width, 0, width, HeaderHeight), Qt::AlignCenter,
                                 QString::number(day + 1));
            const int height = geometry.area.height() / 12;
            for (int month = 0; month < 12; ++month)
                painter.drawText(QRect(6, geometry.area.top() + month * height, MonthLabelWidth - 8, height),
                                 Qt::AlignVCenter | Qt::AlignLeft, turkish.standaloneMonthName(month + 1));
            painter.drawText(QRect(0, 0, MonthLabelWidth, HeaderHeight), Qt::AlignCenter,
                             QString::number(geometry.from.year()));
            return;
        }
        if (geometry.view == SchedulerView::Month) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.save();
            painter.setFont(bold);
            painter.setPen(theme::text);
            painter.drawText(QRect(geometry.area.left(), 0, geometry.area.width(), HeaderHeight), Qt::AlignCenter,
                             turkish.toString(geometry.from, "MMMM yyyy"));
            painter.restore();
        }
        const int top = geometry.area.top() - HeaderHeight;
        for (int column = 0; column < geometry.days(); ++column) {
            const QDate day = geometry.from.addDays(column);
            const QString text = geometry.view == SchedulerView::Month
                                     ? QString::number(day.day())
                                     : turkish.toString(day, width > 130 ? "dddd d MMMM" : "ddd d.MM");
            const QRectF cell(geometry.area.left() + column * width, top, width, HeaderHeight);
            if (day == QDate::currentDate())
                painter.fillRect(cell, theme::selection);
            painter.drawText(cell, Qt::AlignCenter, text);
        }
    }

    void paintGrid(QPainter& painter, const Geometry& geometry) {
        const QRect& area = geometry.area;
        const double width = geometry.columnWidth();
        painter.setPen(theme::border);
        painter.drawRect(area);
        painter.setPen(theme::line);
        if (geometry.view == SchedulerView::Year) {
            const int height = area.height() / 12;
            for (int month = 0; month < 12; ++month) {
                const QDate first(geometry.from.year(), month + 1, 1);
                // Days that the month lacks are greyed.
                painter.fillRect(QRectF(area.left() + first.daysInMonth() * width, area.top() + month * height,
                                        (31 - first.daysInMonth()) * width, height),
                                 theme::window);
                painter.drawLine(area.left(), area.top() + month * height, area.right(), area.top() + month * height);
            }
            for (int day = 1; day < 31; ++day)
                painter.drawLine(QPointF(area.left() + day * width, area.top()),
                                 QPointF(area.left() + day * width, area.bottom()));
            return;
        }
        for (int column = 1; column < geometry.days(); ++column)
            painter.drawLine(QPointF(area.left() + column * width, area.top()),
                             QPointF(area.left() + column * width, area.bottom()));
        if (geometry.view == SchedulerView::Month) {
            for (int column = 0; column < geometry.days(); ++column)
                if (geometry.from.addDays(column).dayOfWeek() >= 6)
                    painter.fillRect(
                        QRectF(area.left() + column * width + 1, area.top() + 1, width - 1, area.height() - 1),
                        theme::subtle);
            return;
        }
        // The time ruler: every hour, and in the day view its quarters in minutes.
        const bool minutes = geometry.view == SchedulerView::Day;
        const double hour = area.height() / 24.0;
        for (int step = 0; step < 24 * (minutes ? 4 : 1); ++step) {
            const double y = area.top() + step * hour / (minutes ? 4 : 1);
            const bool whole = !minutes || step % 4 == 0;
            painter.setPen(whole ? theme::line : theme::subtle.darker(104));
            painter.drawLine(QPointF(whole ? 0 : RulerWidth - 4, y), QPointF(area.right(), y));
            painter.setPen(theme::muted);
            const int hourOf = step / (minutes ? 4 : 1);
            if (!minutes) {
                painter.drawText(QRectF(0, y, RulerWidth - 6, hour), Qt::AlignRight | Qt::AlignTop,
                                 QString("%1:00").arg(hourOf, 2, 10, QChar('0')));
                continue;
            }
            // The day's ruler: the hour, and beside it the minutes of its quarters where they have room.
            const double quarter = hour / 4;
            if (whole)
                painter.drawText(QRectF(0, y, RulerWidth - 30, hour), Qt::AlignRight | Qt::AlignTop,
                                 QString::number(hourOf));
            if (whole || quarter >= 13 || (step % 2 == 0 && quarter * 2 >= 13))
                painter.drawText(QRectF(RulerWidth - 28, y, 22, std::max(quarter, 13.0)), Qt::AlignRight | Qt::AlignTop,
                                 QString("%1").arg(step % 4 * 15, 2, 10, QChar('0')));
        }
    }

    void paintEntries(QPainter& painter, const Geometry& geometry) {
        std::vector<std::vector<QRect>> lanes;
        for (const SchedulerOccurrence& occurrence : scheduler_.occurrences()) {
            int lane = 0;
            if (geometry.view == SchedulerView::Month) {
                // Entries that overlap take lanes one below the other.
                const QRect wanted = geometry.place(occurrence, 0);
                while (lane < int(lanes.size()) &&
                       std::any_of(lanes[lane].begin(), lanes[lane].end(), [&](const QRect& taken) {
                           return taken.left() <= wanted.right() + 1 && wanted.left() <= taken.right() + 1;
                       }))
                    ++lane;
                if (lane == int(lanes.size()))
                    lanes.emplace_back();
                lanes[lane].push_back(wanted);
            }
            QRect box = geometry.place(occurrence, lane);
            if (geometry.view == SchedulerView::Year) {
                const auto same = std::count_if(placed_.begin(), placed_.end(),
                                                [&](const auto& placed) { return placed.first == box; });
                if (same > 0) {
                    placed_.emplace_back(box, occurrence);
                    continue; // one mark a day, which shows how many
                }
            }
            placed_.emplace_back(box, occurrence);
            const auto entry = std::find_if(scheduler_.entries_.begin(), scheduler_.entries_.end(),
                                            [&](const SchedulerEntry& e) { return e.id == occurrence.id; });
            const QColor fill = fillOf(entry != scheduler_.entries_.end() ? entry->label : QColor());
            const bool chosen = scheduler_.selected_ == occurrence;
            painter.setPen(chosen ? QPen(theme::accent, 2) : QPen(fill.darker(125)));
            painter.setBrush(fill);
            painter.drawRoundedRect(box, 3, 3);
            if (geometry.view == SchedulerView::Year)
                continue;
            painter.setPen(textOn(fill));
            const QString time = turkish.toString(occurrence.start.time(), "HH:mm");
            const QString text =
                geometry.view == SchedulerView::Month ? occurrence.caption : time + " " + occurrence.caption;
            painter.drawText(box.adjusted(4, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             painter.fontMetrics().elidedText(text, Qt::ElideRight,
                                                              box.width() * std::max(1, box.height() / 16) - 8));
        }
        if (geometry.view != SchedulerView::Year)
            return;
        // A day of several entries shows their number.
        painter.setPen(theme::text);
        for (const auto& [box, occurrence] : placed_) {
            const auto count =
                std::count_if(placed_.begin(), placed_.end(), [&](const auto& placed) { return placed.first == box; });
            painter.drawText(box, Qt::AlignCenter, count > 1 ? QString::number(count) : QString());
        }
    }
};

TupScheduler::TupScheduler() = default;

QWidget* TupScheduler::createWidget() { return new SchedulerCanvas(*this); }

void TupScheduler::repaint() {
    if (QWidget* canvas = existingWidget())
        canvas->update();
}

void TupScheduler::setView(SchedulerView view) {
    view_ = view;
    repaint();
}

void TupScheduler::setDate(const QDate& day) {
    date_ = day.isValid() ? day : QDate::currentDate();
    repaint();
}

void TupScheduler::setEntries(std::vector<SchedulerEntry> entries) {
    entries_ = std::move(entries);
    const auto shown = occurrences();
    if (std::find(shown.begin(), shown.end(), selected_) == shown.end())
        selected_ = {};
    repaint();
}

std::vector<SchedulerOccurrence> TupScheduler::occurrences() const {
    const auto [from, until] = range();
    const QDateTime first = from.startOfDay(), last = until.startOfDay();
    std::vector<SchedulerOccurrence> shown;
    for (const SchedulerEntry& entry : entries_) {
        if (!entry.start.isValid())
            continue;
        const QDateTime finish = entry.finish.isValid() && entry.finish > entry.start ? entry.finish : entry.start;
        const qint64 length = entry.start.secsTo(finish);
        QDateTime start = entry.start;
        if (entry.recurrence.recurs() && start.addSecs(length) < first)
            // The first occurrence that can reach into the view.
            start = entry.recurrence.after(entry.start, first.addSecs(-length - 1));
        while (start.isValid() && start < last) {
            const QDateTime end = start.addSecs(length);
            if (end >= first && (end > first || start >= first))
                shown.push_back({entry.id, start, end, entry.caption});
            if (!entry.recurrence.recurs())
                break;
            start = entry.recurrence.after(entry.start, start);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return shown;
}

void TupScheduler::select(int id, const QDateTime& start) {
    date_ = start.date();
    selectedTime_ = start;
    selected_ = {};
    for (const SchedulerOccurrence& occurrence : occurrences())
        if (occurrence.id == id && (occurrence.start == start || !selected_.id))
            selected_ = occurrence;
    repaint();
}

SchedulerOccurrence TupScheduler::occurrenceAt(const QDateTime& at) const {
    for (const SchedulerOccurrence& occurrence : occurrences()) {
        if (view_ == SchedulerView::Year ? occurrence.start.date() == at.date()
                                         : occurrence.start <= at && (at < occurrence.finish || at == occurrence.start))
            return occurrence;
    }
    return {};
}

void TupScheduler::selectAt(const QDateTime& at) {
    selectedTime_ = at;
    selected_ = occurrenceAt(at);
    OnSelect(*this);
    repaint();
}

void TupScheduler::activate(const QDateTime& at) {
    selectedTime_ = at;
    if (const SchedulerOccurrence hit = occurrenceAt(at); hit.id != 0) {
        selected_ = hit;
        OnOpenEntry(*this, hit);
    } else {
        OnNewEntry(*this, at);
    }
}

void TupScheduler::handleKey(KeyEvent& key) {
    if (key.Key == Qt::Key_Return && selected_.id != 0) {
        OnOpenEntry(*this, selected_);
        key.swallow();
    } else if (key.Key == Qt::Key_Insert) {
        OnNewEntry(*this, selectedTime_.isValid() ? selectedTime_ : QDateTime(date_, QTime(9, 0)));
        key.swallow();
    }
}

} // namespace kavrel
