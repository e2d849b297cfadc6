#pragma once

#include "platform/ui/controls/menu.h"
#include "platform/ui/modal_result.h"

namespace kavrel {

/// A push button. In a toolbar it is flat; without a caption it shows only its icon.
class TupFlatButton : public Control {
public:
    Property<QString> Icon{this};     ///< The name of a file in look/icons, without ".svg".
    Property<QString> ShortCut{this}; ///< "F2", "Ctrl+S": presses the button from anywhere in its form.
    Property<bool> Default{this};     ///< Emphasised, and pressed by an Enter that nothing else uses.
    Property<bool> Cancel{this};      ///< Pressed by Esc; drops half-typed input instead of checking it.
    Property<bool> Toggles{this};     ///< Each press flips Down.
    Property<bool> Down{this};
    /// Given to the form before OnClick runs, which closes a modal form unless the handler raises.
    TModalResult ModalResult = mrNone;
    /// Opens below the button when it is pressed.
    Watched<PopupMenu> DropDownMenu;

    Event<TupFlatButton&> OnClick;

    /// Runs the button's action even when it is hidden or disabled. Errors reach the caller.
    void Click();
    /// What the user does: takes the focus, so that pending input is committed, and clicks.
    void press();
    /// Its hint, or else its caption, and the key that presses it: "Kaydet [F6]".
    QString toolTip() const;

    bool takesFocus() const override { return true; }
    void handleKey(KeyEvent& key) override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    QString shownToolTip() const override { return toolTip(); }
};

/// A button that Tab passes by.
class TupButton : public TupFlatButton {
public:
    TupButton();
};

} // namespace kavrel
