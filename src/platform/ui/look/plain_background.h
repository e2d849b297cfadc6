#pragma once

#include <QColor>
#include <QWidget>

namespace kavrel {

/// A widget that paints one opaque colour over a part of itself, so that a child lying wholly over that part may
/// paint the colour below itself and be opaque.
class PlainBackground {
public:
    /// The colour painted all over `rect`, in the widget's coordinates; invalid where it is not one colour.
    virtual QColor plainColourUnder(const QRect& rect) const = 0;

protected:
    ~PlainBackground() = default;
};

/// A container that paints nothing of its own but the colour of its palette, where it fills its background; as a
/// window, Qt fills it below its contents all the same.
class PlainArea : public QWidget {
public:
    using QWidget::QWidget;
};

/// The one opaque colour that the widget's containers paint below all of it, or an invalid colour where they paint
/// otherwise, or where a widget that they paint first lies below a part of it.
QColor plainColourBelow(const QWidget& widget);

} // namespace kavrel
