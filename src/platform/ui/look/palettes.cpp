#include "platform/ui/look/palettes.h"

namespace kavrel {
namespace {

void setSharedBrush(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role, const QBrush& brush) {
    const QBrush& held = palette.brush(group, role);
    if (&held.color() == &brush.color())
        return;
    // The palette keeps a brush that is equal to the one given, instead of taking it.
    if (held == brush)
        palette.setBrush(group, role, brush.style() == Qt::NoBrush ? QBrush(Qt::black) : QBrush());
    palette.setBrush(group, role, brush);
}

} // namespace

void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    const QBrush brush(color);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        setSharedBrush(palette, group, role, brush);
}

void shareEnabledBrushes(QPalette& palette) {
    for (int each = 0; each < QPalette::NColorRoles; ++each) {
        const auto role = QPalette::ColorRole(each);
        // A role that the palette leaves to the one that it is resolved against stays so.
        if (!palette.isBrushSet(QPalette::Active, role) || !palette.isBrushSet(QPalette::Inactive, role))
            continue;
        const QBrush active = palette.brush(QPalette::Active, role);
        if (palette.brush(QPalette::Inactive, role) == active)
            setSharedBrush(palette, QPalette::Inactive, role, active);
    }
}

} // namespace kavrel
