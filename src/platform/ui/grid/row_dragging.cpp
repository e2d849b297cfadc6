#include "platform/ui/grid/row_dragging.h"

#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"

#include <QApplication>
#include <QMouseEvent>

#include <optional>

namespace kavrel {
namespace {

/// A drag of a record of a grid. `dropAt` answers what takes the drop at a point of the screen, or nothing where
/// none is taken.
class RowDrag final : public QObject {
public:
    using Drop = std::function<void()>;

    RowDrag(GridWidget& source, Qt::CursorShape shape, std::function<std::optional<Drop>(int dragged, QPoint)> dropAt)
        : QObject(&source), source(source), shape(shape), dropAt(std::move(dropAt)) {
        source.viewport()->installEventFilter(this);
    }

private:
    // The source's viewport holds the mouse from the press to the release, so its events tell the whole drag.
    bool eventFilter(QObject*, QEvent* event) override {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        if (event->type() == QEvent::MouseButtonPress) {
            start = mouse->pos();
            dragged = mouse->button() == Qt::LeftButton ? source.recordAt(start) : -1;
        } else if (event->type() == QEvent::MouseMove && isDrag(*mouse)) {
            source.viewport()->setCursor(dropAt(dragged, global) ? shape : Qt::ForbiddenCursor);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            source.viewport()->unsetCursor();
            if (isDrag(*mouse)) {
                if (const auto drop = dropAt(dragged, global))
                    guarded(*drop);
            }
            dragged = -1;
        }
        return false;
    }

    bool isDrag(const QMouseEvent& mouse) const {
        return dragged >= 0 && (mouse.pos() - start).manhattanLength() >= QApplication::startDragDistance();
    }

    GridWidget& source;
    const Qt::CursorShape shape;
    const std::function<std::optional<Drop>(int, QPoint)> dropAt;
    QPoint start;
    int dragged = -1;
};

} // namespace

void allowRowDraggingOnto(TupAdvGrid& source, Control& target, std::function<void(int, QPoint)> dropped) {
    new RowDrag(*static_cast<GridWidget*>(source.widget()), Qt::DragCopyCursor,
                [&target, dropped = std::move(dropped)](int dragged, QPoint global) -> std::optional<RowDrag::Drop> {
                    QWidget* room = target.existingWidget();
                    if (!room || !room->isVisible())
                        return std::nullopt;
                    const QPoint point = room->mapFromGlobal(global);
                    if (!room->rect().contains(point))
                        return std::nullopt;
                    return [=] { dropped(dragged, point); };
                });
}

void allowRowDragging(TupAdvGrid& source, TupAdvGrid& target, std::function<bool(int, int)> accepts,
                      std::function<void(int, int)> dropped) {
    auto& into = *static_cast<GridWidget*>(target.widget());
    new RowDrag(*static_cast<GridWidget*>(source.widget()), Qt::DragLinkCursor,
                [&into, accepts = std::move(accepts),
                 dropped = std::move(dropped)](int dragged, QPoint global) -> std::optional<RowDrag::Drop> {
                    QWidget* room = into.viewport();
                    const QPoint point = room->mapFromGlobal(global);
                    if (!into.isVisible() || !room->rect().contains(point))
                        return std::nullopt;
                    const int record = into.recordAt(point);
                    if (record < 0 || !accepts(dragged, record))
                        return std::nullopt;
                    return [=] { dropped(dragged, record); };
                });
}

} // namespace kavrel
