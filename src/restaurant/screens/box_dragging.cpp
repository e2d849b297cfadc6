// Moving the restaurant's boxes by hand.
#include "restaurant/screens/box_dragging.h"

#include "platform/ui/controls/control.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace kavrel::restaurant {
namespace {

const char* const Watched = "kavrelBoxDragging";

/// A finger that moves less than this is still touching the box.
constexpr int Slack = 4;

} // namespace

void BoxDragging::watch(Control& box) {
    QWidget* widget = box.widget();
    if (widget->property(Watched).toBool())
        return;
    widget->setProperty(Watched, true);
    widget->setProperty("kavrelControl", QVariant::fromValue<void*>(&box));
    widget->installEventFilter(this);
}

bool BoxDragging::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() != Qt::LeftButton || !switchedOn || !switchedOn())
            return false;
        box_ = static_cast<Control*>(widget->property("kavrelControl").value<void*>());
        moved_ = false;
        oldPos = mouse.globalPosition().toPoint();
        widget->grabMouse();
        return false; // the button goes down, and a touch that does not move clicks it
    }
    case QEvent::MouseMove: {
        if (!box_ || box_->existingWidget() != widget)
            return false;
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        const QPoint now = mouse.globalPosition().toPoint();
        if (!moved_ && (now - oldPos).manhattanLength() < Slack && !(mouse.modifiers() & Qt::ShiftModifier))
            return true;
        if (!moved_) {
            moved_ = true;
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->setDown(false);
            if (started)
                started();
        }
        if (mouse.modifiers() & Qt::ShiftModifier) {
            widget->setCursor(Qt::SizeFDiagCursor);
            const QPoint inside = widget->mapFromGlobal(now);
            if (inside.x() > 20)
                widget->resize(inside.x(), widget->height());
            if (inside.y() > 20)
                widget->resize(widget->width(), inside.y());
        } else {
            widget->setCursor(Qt::SizeAllCursor);
            const QPoint to = widget->pos() + (now - oldPos);
            widget->move(std::max(to.x(), 0), std::max(to.y(), 0));
        }
        oldPos = now;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!box_ || box_->existingWidget() != widget)
            return false;
        const bool wasMoved = moved_;
        widget->releaseMouse();
        widget->unsetCursor();
        if (!wasMoved) {
            box_ = nullptr;
            return false; // a touch: the button clicks
        }
        drop();
        return true;
    }
    default:
        return false;
    }
}

void BoxDragging::drop() {
    Control& box = *box_;
    box_ = nullptr;
    moved_ = false;
    const QRect placed = box.widget()->geometry();
    box.Bounds = placed;
    if (dropped)
        dropped(box, placed.topLeft());
}

} // namespace kavrel::restaurant
