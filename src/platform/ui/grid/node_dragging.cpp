#include "platform/ui/grid/node_dragging.h"

#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"

#include <QApplication>
#include <QMouseEvent>

namespace kavrel {
namespace {

class NodeDrag final : public QObject {
public:
    NodeDrag(TupTreeList& tree, GridWidget& widget, std::function<void(int)> dropped)
        : QObject(&widget), tree(tree), widget(widget), dropped(std::move(dropped)) {
        widget.viewport()->installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (mouse && event->type() == QEvent::MouseButtonPress) {
            start = mouse->pos();
            dragged = mouse->button() == Qt::LeftButton ? widget.recordAt(start) : -1;
        } else if (mouse && event->type() == QEvent::MouseMove && isDrag(*mouse)) {
            widget.viewport()->setCursor(Qt::DragMoveCursor);
            return true;
        } else if (mouse && event->type() == QEvent::MouseButtonRelease) {
            widget.viewport()->unsetCursor();
            if (isDrag(*mouse) && widget.viewport()->rect().contains(mouse->pos()))
                guarded([&] { dropOn(widget.recordAt(mouse->pos())); });
            dragged = -1;
        }
        return false;
    }

    bool isDrag(const QMouseEvent& mouse) const {
        return dragged >= 0 && (mouse.pos() - start).manhattanLength() >= QApplication::startDragDistance();
    }

    void dropOn(int target) {
        for (int above = target; above >= 0; above = tree.parentOf(above)) {
            if (above == dragged)
                return;
        }
        tree.view().HideEdit(false);
        if (tree.view().focusedRecord() == dragged && tree.parentOf(dragged) != target)
            dropped(target);
    }

    TupTreeList& tree;
    GridWidget& widget;
    const std::function<void(int)> dropped;
    QPoint start;
    int dragged = -1;
};

} // namespace

void allowNodeDragging(TupTreeList& tree, std::function<void(int)> dropped) {
    new NodeDrag(tree, *static_cast<GridWidget*>(tree.widget()), std::move(dropped));
}

} // namespace kavrel
