#include "platform/ui/controls/buttons.h"

#include "platform/ui/application.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/look/kept_tool_button.h"
#include "platform/ui/look/palettes.h"
#include "platform/ui/look/theme.h"

#include <QPushButton>
#include <QToolButton>

namespace kavrel {
namespace {

bool inToolbar(const Control& control) { return control.parent() && control.parent()->Arrange == Arrangement::Toolbar; }

} // namespace

QString TupFlatButton::toolTip() const {
    const QString hint = Hint->trimmed();
    const Form* owner = form();
    const QString key = owner ? owner->keyOfButton(*this) : ShortCut();
    if (key.isEmpty() || hint.contains("[" + key + "]"))
        return hint;
    return (hint.isEmpty() ? Caption->trimmed() : hint) + " [" + key + "]";
}

void TupFlatButton::Click() {
    const Watched<Form> owner = form();
    if (owner && ModalResult != mrNone)
        owner->ModalResult = ModalResult;
    const Watched<TupFlatButton> self(this);
    try {
        OnClick(*this);
    } catch (...) {
        if (owner && self && ModalResult != mrNone)
            owner->ModalResult = mrNone;
        throw;
    }
    if (self && DropDownMenu)
        DropDownMenu->Popup(*this);
}

void TupFlatButton::press() {
    const Watched<TupFlatButton> self(this);
    if (Form* owner = form()) {
        const auto command = owner->runningCommand();
        if (Cancel)
            owner->discard();
        else if (TabStop && CanFocus())
            owner->focus(this);
        else
            owner->leaveFor(this);
    }
    if (!self)
        return;
    if (Toggles)
        Down = !Down;
    Click();
}

void TupFlatButton::handleKey(KeyEvent& key) {
    if (!key.is("Enter") && !key.is("Space"))
        return;
    key.swallow();
    press();
}

QWidget* TupFlatButton::createWidget() {
    QAbstractButton* button = nullptr;
    if (inToolbar(*this) && !Default) {
        auto* flat = new KeptToolButton;
        flat->setAutoRaise(true);
        button = flat;
    } else {
        button = new QPushButton;
    }
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize({theme::iconSize, theme::iconSize});
    QObject::connect(button, &QAbstractButton::clicked, [self = Watched(this)] {
        guarded([&] { self->press(); });
        if (self && self->existingWidget())
            self->updateWidget();
    });
    return button;
}

void TupFlatButton::updateWidget() {
    Control::updateWidget();
    auto& button = *static_cast<QAbstractButton*>(existingWidget());
    auto* flat = qobject_cast<QToolButton*>(&button);
    const QString gap = !Icon->isEmpty() && !Caption->isEmpty() ? " " : "";
    button.setText(gap + Caption() + (DropDownMenu && !Caption->isEmpty() ? " ▾" : ""));
    const QColor ink = Default ? theme::surface : Down ? theme::accent : theme::muted;
    if (auto* kept = dynamic_cast<KeptToolButton*>(&button))
        kept->showThemeIcon(Icon, ink);
    else
        button.setIcon(themeIcon(Icon, ink));
    button.setCheckable(Toggles || Down);
    button.setChecked(Down);
    if (flat)
        flat->setToolButtonStyle(Caption->isEmpty() ? Qt::ToolButtonIconOnly
                                 : Icon->isEmpty()  ? Qt::ToolButtonTextOnly
                                                    : Qt::ToolButtonTextBesideIcon);
    if (Default) {
        QPalette palette;
        setEnabledColor(palette, QPalette::Button, theme::accent);
        setEnabledColor(palette, QPalette::ButtonText, theme::surface);
        button.setPalette(palette);
    }
}

TupButton::TupButton() { TabStop = false; }

} // namespace kavrel
