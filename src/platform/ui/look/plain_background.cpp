#include "platform/ui/look/plain_background.h"

namespace kavrel {
namespace {

/// Whether a sibling painted before `child`, below it, covers a part of `rect` in their parent.
bool coveredBelow(const QWidget& parent, const QWidget& child, const QRect& rect) {
    for (const QObject* each : parent.children()) {
        if (each == &child)
            return false;
        const auto* sibling = each->isWidgetType() ? static_cast<const QWidget*>(each) : nullptr;
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(rect))
            return true;
    }
    return false;
}

QColor solid(const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 ? brush.color() : QColor();
}

/// The colour that Qt fills a window with below all its contents, where it is one opaque colour.
QColor windowFill(const QWidget& window) {
    if (window.testAttribute(Qt::WA_TranslucentBackground) || window.testAttribute(Qt::WA_NoSystemBackground) ||
        window.testAttribute(Qt::WA_OpaquePaintEvent) || window.testAttribute(Qt::WA_StyledBackground))
        return {};
    // A window fills itself with its palette's window colour, and then with its own background where it fills that.
    const QBrush& own = window.palette().brush(window.backgroundRole());
    return solid(window.autoFillBackground() ? own : window.palette().brush(QPalette::Window));
}

} // namespace

QColor plainColourBelow(const QWidget& widget) {
    if (widget.isWindow() || widget.graphicsEffect() || !widget.mask().isEmpty())
        return {};
    QRect rect = widget.geometry();
    const QWidget* child = &widget;
    for (const QWidget* parent = widget.parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (parent->graphicsEffect() || !parent->mask().isEmpty() || coveredBelow(*parent, *child, rect))
            return {};
        const auto* area = dynamic_cast<const PlainArea*>(parent);
        if (area && parent->isWindow())
            return windowFill(*parent);
        if (area && parent->autoFillBackground())
            return solid(parent->palette().brush(parent->backgroundRole()));
        if (const auto* plain = dynamic_cast<const PlainBackground*>(parent))
            return plain->plainColourUnder(rect);
        if (!area || parent->isWindow())
            return {};
        rect.translate(parent->pos());
    }
    return {};
}

} // namespace kavrel
