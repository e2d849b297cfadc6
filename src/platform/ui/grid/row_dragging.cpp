#include "platform/ui/grid/row_dragging.h"

#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"

#include <QApplication>
#include <QMouseEvent>

#include <optional>

namespace kavrel {
namespace {

class RowDrag final : public QObject {
public:
    RowDrag(GridWidget& source, GridWidget& target, std::function<bool(int, int)> accepts,
            std::function<void(int, int)> dropped)
        : QObject(&source), source(source), target(target), accepts(std::move(accepts)), dropped(std::move(dropped)) {
        source.viewport()->installEventFilter(this);
    }

private:
    // The source's viewport holds the mouse from the press to the release, so its events tell the whole drag.
    bool eventFilter(QObject*, QEvent* event) override {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            start = mouse->pos();
            dragged = mouse->button() == Qt::LeftButton ? source.recordAt(start) : -1;
        } else if (event->type() == QEvent::MouseMove && isDrag(*mouse)) {
            source.viewport()->setCursor(recordUnder(*mouse) >= 0 ? Qt::DragLinkCursor : Qt::ForbiddenCursor);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            source.viewport()->unsetCursor();
            if (isDrag(*mouse)) {
                const int record = recordUnder(*mouse);
                const int from = dragged;
                if (record >= 0)
                    guarded([&] { dropped(from, record); });
            }
            dragged = -1;
        }
        return false;
    }

    bool isDrag(const QMouseEvent& mouse) const {
        return dragged >= 0 && (mouse.pos() - start).manhattanLength() >= QApplication::startDragDistance();
    }

    /// The record of the target under the pointer that takes the dragged one; -1 for none.
    int recordUnder(const QMouseEvent& mouse) const {
        QWidget* room = target.viewport();
        const QPoint point = room->mapFromGlobal(mouse.globalPosition().toPoint());
        if (!target.isVisible() || !room->rect().contains(point))
            return -1;
        const int record = target.recordAt(point);
        return record >= 0 && accepts(dragged, record) ? record : -1;
    }

    GridWidget& source;
    GridWidget& target;
    const std::function<bool(int, int)> accepts;
    const std::function<void(int, int)> dropped;
    QPoint start;
    int dragged = -1;
};

/// A drag of a record onto a control that is no grid, such as a diagram.
class RowDragOut final : public QObject {
public:
    RowDragOut(GridWidget& source, Control& target, std::function<void(int, QPoint)> dropped)
        : QObject(&source), source(source), target(target), dropped(std::move(dropped)) {
        source.viewport()->installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            start = mouse->pos();
            dragged = mouse->button() == Qt::LeftButton ? source.recordAt(start) : -1;
        } else if (event->type() == QEvent::MouseMove && isDrag(*mouse)) {
            source.viewport()->setCursor(pointIn(*mouse) ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            source.viewport()->unsetCursor();
            if (isDrag(*mouse)) {
                const int from = dragged;
                if (const auto point = pointIn(*mouse))
                    guarded([&] { dropped(from, *point); });
            }
            dragged = -1;
        }
        return false;
    }

    bool isDrag(const QMouseEvent& mouse) const {
        return dragged >= 0 && (mouse.pos() - start).manhattanLength() >= QApplication::startDragDistance();
    }

    std::optional<QPoint> pointIn(const QMouseEvent& mouse) const {
        QWidget* room = target.existingWidget();
        if (!room || !room->isVisible())
            return std::nullopt;
        const QPoint point = room->mapFromGlobal(mouse.globalPosition().toPoint());
        return room->rect().contains(point) ? std::optional(point) : std::nullopt;
    }

    GridWidget& source;
    Control& target;
    const std::function<void(int, QPoint)> dropped;
    QPoint start;
    int dragged = -1;
};

} // namespace

void allowRowDraggingOnto(TupAdvGrid& source, Control& target, std::function<void(int, QPoint)> dropped) {
    new RowDragOut(*static_cast<GridWidget*>(source.widget()), target, std::move(dropped));
}

void allowRowDragging(TupAdvGrid& source, TupAdvGrid& target, std::function<bool(int, int)> accepts,
                      std::function<void(int, int)> dropped) {
    new RowDrag(*static_cast<GridWidget*>(source.widget()), *static_cast<GridWidget*>(target.widget()),
                std::move(accepts), std::move(dropped));
}

} // namespace kavrel
