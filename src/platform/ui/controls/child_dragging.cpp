#include "platform/ui/controls/child_dragging.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/panels.h"

#include <QApplication>
#include <QMouseEvent>
#include <utility>

namespace kavrel {
namespace {

class ChildDrag final : public QObject {
public:
    ChildDrag(Container& container, std::function<bool()> allowed, std::function<void(int, int)> moved)
        : QObject(qApp), container_(&container), allowed_(std::move(allowed)), moved_(std::move(moved)) {
        qApp->installEventFilter(this);
    }

private:
    // The widget under the press keeps the mouse to the release, so the release tells where it went by its position.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!container_) {
            deleteLater();
            return false;
        }
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || !allowed_())
            return false;
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton || childHolding(widget) < 0)
                return false;
            dragged_ = childHolding(widget);
            widget->setCursor(Qt::ClosedHandCursor);
            return true;
        case QEvent::MouseMove:
            return dragged_ >= 0;
        case QEvent::MouseButtonRelease: {
            if (dragged_ < 0)
                return false;
            widget->unsetCursor();
            const int from = std::exchange(dragged_, -1);
            QWidget* window = widget->window();
            QWidget* under = window->childAt(window->mapFromGlobal(mouse->globalPosition().toPoint()));
            const int to = under ? childHolding(under) : -1;
            if (to >= 0 && to != from)
                guarded([&] { moved_(from, to); });
            return true;
        }
        default:
            return false;
        }
    }

    /// The position of the control of the container whose widget or label holds the widget; -1 for none.
    int childHolding(const QWidget* widget) const {
        const auto& controls = container_->controls();
        for (size_t index = 0; index < controls.size(); ++index) {
            QWidget* own = controls[index]->existingWidget();
            if (!own || !own->isVisible())
                continue;
            QWidget* label = controls[index]->labelWidget();
            for (const QWidget* at = widget; at; at = at->parentWidget()) {
                if (at == own || at == label)
                    return int(index);
            }
        }
        return -1;
    }

    Watched<Container> container_;
    const std::function<bool()> allowed_;
    const std::function<void(int, int)> moved_;
    int dragged_ = -1;
};

} // namespace

void allowChildDragging(Container& container, std::function<bool()> allowed, std::function<void(int, int)> moved) {
    new ChildDrag(container, std::move(allowed), std::move(moved));
}

} // namespace kavrel
