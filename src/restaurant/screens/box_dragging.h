#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

namespace kavrel {
class Control;
}

namespace kavrel::restaurant {

/// Lets the boxes of a page be moved by hand while the arrangement is switched on: a box follows the finger, or with
/// Shift takes its size from it, and is let go where it is dropped. A touch that does not move stays a touch.
class BoxDragging final : public QObject {
public:
    std::function<bool()> switchedOn;
    std::function<void()> started;                           ///< a box began to move
    std::function<void(Control& box, QPoint place)> dropped; ///< where it was let go, in its page

    /// Watches the box's touches; a box is watched once.
    void watch(Control& box);
    bool inReposition() const { return box_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drop();

    Control* box_ = nullptr; ///< the box being moved
    bool moved_ = false;
    QPoint oldPos; ///< the finger's last place on the screen
};

} // namespace kavrel::restaurant
