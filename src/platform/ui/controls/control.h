#pragma once

#include "platform/ui/element.h"
#include "platform/ui/keys.h"

#include <QColor>
#include <QPointer>
#include <QRect>

class QWidget;

namespace kavrel {

class Container;
class PopupMenu;

/// Something with a place in a form's layout.
///
/// A control keeps its own state and makes its widget only when it is first shown, so a hidden form or
/// a page that nobody opens costs no widgets and still works in full from code.
class Control : public Element {
public:
    Control();
    ~Control() override;

    Property<int> Width{this};      ///< In characters; 0 leaves it to the layout.
    Property<int> Height{this};     ///< In text lines; 0 leaves it to the layout.
    Property<int> Weight{this, -1}; ///< Its share of spare room; -1 leaves it to the kind of control.
    Property<QRect> Bounds{this};   ///< In pixels. Only for layouts that users design (Arrangement::Free).
    Property<QColor> Color{this};   ///< Background; invalid means the theme's.
    Property<QColor> FontColor{this};
    Property<bool> Bold{this};
    Property<int> FontSize{this}; ///< In points; 0 means the theme's.
    Property<bool> TabStop{this, true};

    /// Opens on a right click here, or on a child that has no menu of its own.
    Watched<PopupMenu> Menu;

    /// The focus came into, or leaves, this control or container. Raising in OnExit keeps the focus.
    Event<Control&> OnEnter, OnExit;
    Event<Control&> OnDblClick;
    Event<Control&, KeyEvent&> OnKeyDown;
    /// After OnKeyDown, for keys that type something.
    Event<Control&, KeyEvent&> OnKeyPress;

    Container* parent() const { return parent_; }
    /// Whether `other` is this control or lies inside it.
    bool contains(const Control* other) const;
    /// Visible and enabled, like everything around it. Pages that are not in front count as visible.
    bool usable() const;
    /// Usable, and on the pages that are in front.
    bool CanFocus() const;
    /// Brings its pages to the front and takes the focus; a container passes it to its first control.
    void SetFocus();
    bool Focused() const;

    /// Hands what the user has typed to the data. Raises when the input is refused.
    virtual void commit() {}
    /// Forgets what the user has typed and not committed.
    virtual void discard() {}

    /// The widget, made on first use.
    QWidget* widget();
    /// The widget if it was made already.
    QWidget* existingWidget() const;
    /// The control that a widget belongs to.
    static Control* of(const QWidget* widget);

    // What layouts and forms ask of each kind of control.

    virtual bool takesFocus() const { return false; }
    /// Whether it can use more height than it asks for.
    virtual bool grows() const { return false; }
    /// Whether it takes the spare width of a line.
    virtual bool widens() const { return grows(); }
    /// The label that the layout puts before it; null when it has none.
    virtual QWidget* labelWidget() { return nullptr; }
    /// The control's own use of a key, after the handlers. It swallows what it used.
    virtual void handleKey(KeyEvent&) {}
    /// Raises the key events of this control.
    virtual void announceKey(KeyEvent& key);
    virtual void focusEntered() {}
    virtual void focusWidget();

protected:
    virtual QWidget* createWidget() = 0;
    /// Brings the existing widget in line with the properties.
    virtual void updateWidget();
    /// The tool tip that the widget shows.
    virtual QString shownToolTip() const { return Hint; }
    void changed() override;
    void destroyWidget();
    /// Has the container lay out again when something that matters to it is different.
    void reportToParent();

private:
    friend class Container;
    friend class Form;
    void applySize();
    void applyFont();

    size_t reported_ = 0;
    Container* parent_ = nullptr;
    QPointer<QWidget> widget_;
};

} // namespace kavrel
