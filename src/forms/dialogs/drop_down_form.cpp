#include "forms/dialogs/drop_down_form.h"

#include <QScreen>

namespace kavrel {
namespace {

constexpr int screenMargin = 10;

/// Runs a function when a window stops being the active one.
class DeactivationWatch final : public QObject {
public:
    DeactivationWatch(QWidget& window, std::function<void()> deactivated)
        : QObject(&window), deactivated(std::move(deactivated)) {
        window.installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate)
            guarded(deactivated);
        return false;
    }

    std::function<void()> deactivated;
};

/// The rectangle on the screen that the list hangs below: the edit, or the open cell editor of a grid.
QRect anchorOf(Editor& editor) {
    auto* column = dynamic_cast<GridColumn*>(&editor);
    QWidget* control = column ? column->view().grid().widget() : dynamic_cast<Control&>(editor.element()).widget();
    QWidget* focused = control->window()->focusWidget();
    const QWidget* anchor = column && focused && control->isAncestorOf(focused) ? focused : control;
    return {anchor->mapToGlobal(QPoint()), anchor->size()};
}

} // namespace

void DropDownForm::dropDown(Editor& below) {
    const QRect anchor = anchorOf(below);
    Show();
    QWidget& window = *widget();
    window.setWindowFlag(Qt::FramelessWindowHint);
    const QRect room = window.screen()->availableGeometry();
    const bool fitsBelow = anchor.bottom() + window.height() <= room.bottom();
    window.move(std::max(room.left(), std::min(anchor.left(), room.right() - window.width() - screenMargin)),
                fitsBelow ? anchor.bottom() + 1 : std::max(room.top(), anchor.top() - window.height()));
    Show();
    new DeactivationWatch(window, [this] {
        if (Showing() && !staysOpen())
            Close();
    });
}

} // namespace kavrel
