#pragma once

#include "platform/ui/controls/control.h"

#include <initializer_list>
#include <vector>

namespace kavrel {

class Item;
class TupDataSource;

enum class Arrangement {
    Rows,         ///< One below the other, labels in a column of their own.
    Columns,      ///< Side by side in equal shares.
    Inline,       ///< On one line, sharing the label of the first.
    Toolbar,      ///< On one line, with flat buttons that Tab passes by.
    Buttons,      ///< On one line, to the right.
    SplitRows,    ///< One below the other, with a divider to drag.
    SplitColumns, ///< Side by side, with a divider to drag.
    Free,         ///< Each at its Bounds.
};

/// A control that arranges others. It does not own them: the form does.
class Container : public Control {
public:
    ~Container() override;

    Property<Arrangement> Arrange{this, Arrangement::Rows};
    Property<bool> Padded{this};

    /// Builds layout items at the end. An item that names an existing control moves it here.
    Control& append(const Item& item);
    void append(std::initializer_list<Item> items);
    Control& prepend(const Item& item);
    /// Builds an item next to `sibling`, in whatever container holds it.
    static Control& insertBefore(Control& sibling, const Item& item);
    static Control& insertAfter(Control& sibling, const Item& item);

    /// Puts a control at a position (-1: the end), taking it from its former container.
    void place(Control& control, int index = -1);
    /// Takes a control off the screen; it stays a component of its form.
    void take(Control& control);
    const std::vector<Control*>& controls() const { return controls_; }

    /// The controls inside, at any depth, in reading order.
    std::vector<Control*> descendants() const;
    /// Where the focus goes when it enters: the first stop of Tab, preferably one that can be changed.
    Control* firstFocusable() const;

    /// What edits built in here are bound to; inherited from the enclosing container when not set.
    TupDataSource* defaultSource() const;
    void setDefaultSource(TupDataSource* source);

    /// Who owns the components built in here: the form, or a frame.
    virtual Component& scope();
    /// Whether a child is in front; only page controls hold children back.
    virtual bool shows(const Control&) const { return true; }
    virtual void bringToFront(Control&) {}
    /// A child was added, removed, shown or hidden, or changed its size.
    virtual void childrenChanged();

    bool grows() const override;
    bool widens() const override { return true; }
    QWidget* labelWidget() override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    void arrange();
    /// The widget in which the children lie.
    virtual QWidget* contentWidget();

private:
    std::vector<Control*> controls_;
    Watched<Component> defaultSource_;
    size_t arranged_ = 0;
};

/// A plain area without a border.
class TupPanel : public Container {
public:
    // Stored designs carry these; the theme decides how a panel is painted.
    bool upGradient = false;
    int upGradientBeginColor = 16706781;
    int upGradientEndColor = 14854529;
    bool upGradientHorizontal = false;
};

/// A reusable piece of a screen that owns its components and lays itself out in its constructor.
class Frame : public TupPanel {
public:
    Component& scope() override { return *this; }
};

/// A titled card around related controls.
class TupGroupBox : public Container {
public:
    TupGroupBox();

    /// The box was somewhere else when the mouse button came up than when it went down.
    Event<TupGroupBox&> OnPosChanged;
    bool IsPosChanged = false;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
    QWidget* contentWidget() override;
};

/// An area that scrolls when its content does not fit.
class TupScrollBox : public Container {
public:
    // Stored designs carry these; the theme decides how the box is painted.
    QColor upGradientBeginColor, upGradientEndColor;
    bool upGradientHorizontal = false;

    bool grows() const override { return true; }

protected:
    QWidget* createWidget() override;
    QWidget* contentWidget() override;
};

} // namespace kavrel
