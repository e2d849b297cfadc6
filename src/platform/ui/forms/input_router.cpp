#include "platform/ui/forms/input_router.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/grid/grid_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

namespace kavrel {
namespace {

QWidget* widgetOf(const QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

KeyEvent keyOf(const QKeyEvent& event) {
    KeyEvent key{event.key(), event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)};
    if (key.Key == Qt::Key_Enter)
        key.Key = Qt::Key_Return;
    if (key.Key == Qt::Key_Backtab)
        key = {Qt::Key_Tab, key.Shift | Qt::ShiftModifier};
    // AltGr arrives as Ctrl+Alt on some systems, and does type.
    const bool command = key.Shift.testFlag(Qt::ControlModifier) != key.Shift.testFlag(Qt::AltModifier);
    if (!command && !event.text().isEmpty() && event.text()[0].isPrint())
        key.Text = event.text();
    key.keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    return key;
}

Form* formTakingKeys(QWidget& window) {
    Form* active = activeForm();
    if (active && active->existingWidget() && active->existingWidget()->window() == &window)
        return active;
    const Control* control = Control::of(window.focusWidget() ? window.focusWidget() : &window);
    return control ? control->form() : nullptr;
}

/// The control of the main window in which a child form lies.
Control* hostOf(const Form& form) {
    const QWidget* widget = form.existingWidget();
    return widget && !widget->isWindow() ? Control::of(widget->parentWidget()) : nullptr;
}

bool routeKey(QWidget& window, const QKeyEvent& event) {
    const Watched<Form> form = formTakingKeys(window);
    if (!form)
        return false;

    KeyEvent key = keyOf(event);
    const QString typed = key.Text;
    const bool finished = guarded([&] {
        const Watched<Control> host = hostOf(*form);
        form->dispatchKey(key);
        if (!key.swallowed() && host)
            host->handleKey(key);
        if (!key.swallowed() && host && host->form())
            host->form()->dispatchKeyFromChild(key);
    });
    if (!finished || key.swallowed())
        return true;
    if (key.Text == typed)
        return false;

    if (QWidget* focused = window.focusWidget(); focused && !key.Text.isEmpty()) {
        QKeyEvent replaced(QEvent::KeyPress, event.key(), event.modifiers(), key.Text);
        QApplication::sendEvent(focused, &replaced);
    }
    return true;
}

Control* controlAt(QWidget& window, const QPoint& point) {
    QWidget* child = window.childAt(point);
    return Control::of(child ? child : &window);
}

bool routePress(QWidget& window, const QMouseEvent& event) {
    const Watched<Control> control = controlAt(window, event.pos());
    // A button takes the focus when it is released.
    if (!control || !control->form() || dynamic_cast<TupFlatButton*>(control.get()))
        return false;
    if (!control->takesFocus() || !control->CanFocus())
        return false;
    return !guarded([&] { control->form()->focus(control); }) || !control || !control->Focused();
}

bool routeDoubleClick(QWidget& window, const QMouseEvent& event) {
    Control* control = controlAt(window, event.pos());
    // Grids and lists raise it themselves, once they know the row.
    const bool hasRows = control && (dynamic_cast<GridWidget*>(control->existingWidget()) ||
                                     control->existingWidget()->inherits("QListWidget"));
    if (!control || hasRows || !control->OnDblClick.assigned() || !control->usable())
        return false;
    guarded([&] { control->OnDblClick(*control); });
    return true;
}

bool routeContextMenu(QWidget& widget, const QContextMenuEvent& event) {
    Control* clicked = Control::of(&widget);
    if (auto* grid = clicked ? dynamic_cast<GridWidget*>(clicked->existingWidget()) : nullptr) {
        bool shown = true;
        guarded([&] { shown = grid->showOwnMenu(event.globalPos()); });
        if (shown)
            return true;
    }
    // A text keeps its own menu for copying and pasting unless the edit itself has one.
    const bool isText =
        widget.inherits("QLineEdit") || (widget.parentWidget() && widget.parentWidget()->inherits("QPlainTextEdit"));
    for (Control* control = clicked; control; control = isText ? nullptr : control->parent()) {
        if (control->Menu) {
            guarded([&] { control->Menu->Popup(*clicked, event.globalPos()); });
            return true;
        }
    }
    return false;
}

class InputRouter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ContextMenu && receiver->isWidgetType())
            return routeContextMenu(*static_cast<QWidget*>(receiver), *static_cast<QContextMenuEvent*>(event));
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;

        // A window sees each event once, whereas widgets pass it up to their parents.
        if (!receiver->isWindowType() || QApplication::activePopupWidget())
            return false;
        QWidget* window = widgetOf(static_cast<QWindow*>(receiver));
        if (!window)
            return false;
        // A menu bar that Alt reached walks its menus by the arrows, and Esc gives the focus back.
        if (type == QEvent::KeyPress && qobject_cast<QMenuBar*>(window->focusWidget()))
            return false;
        if (type == QEvent::KeyPress)
            return routeKey(*window, *static_cast<QKeyEvent*>(event));
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        return type == QEvent::MouseButtonPress ? routePress(*window, mouse) : routeDoubleClick(*window, mouse);
    }
};

} // namespace

void installInputRouter() { qApp->installEventFilter(new InputRouter(qApp)); }

} // namespace kavrel
