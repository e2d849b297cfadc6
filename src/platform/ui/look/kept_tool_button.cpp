#include "platform/ui/look/kept_tool_button.h"

#include "platform/ui/look/kept_pixels.h"
#include "platform/ui/look/raster_target.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"

#include <QCache>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <optional>

namespace kavrel {

QSize KeptToolButton::sizeHint() const {
    ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const Qt::ToolButtonStyle look = option.toolButtonStyle;
    if (look == Qt::ToolButtonIconOnly || look == Qt::ToolButtonTextUnderIcon)
        return QToolButton::sizeHint();
    const std::optional<QRect> bounds =
        keptBoundingRect(font(), {}, Qt::TextShowMnemonic | Qt::TextLongestVariant, option.text);
    if (!bounds)
        return QToolButton::sizeHint();

    // As QToolButton adds it up: the text with a space on either side, beside the icon.
    const QSize text(bounds->width() + 2 * lineWidth(font(), " "), bounds->height());
    QSize contents = text;
    if (look == Qt::ToolButtonTextBesideIcon)
        contents = {option.iconSize.width() + 4 + text.width(), std::max(option.iconSize.height(), text.height())};
    option.rect.setSize(contents); // the indicator of a menu depends on the height
    if (popupMode() == MenuButtonPopup)
        contents.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, contents, this);
}

void KeptToolButton::showThemeIcon(const QString& name, const QColor& color) {
    // Each icon of the theme is made anew, so that setting the same one again would paint the button and be another
    // icon to its kept looks.
    if (name == iconName_ && color == iconColor_ && icon().cacheKey() == themeIconKey_)
        return;
    iconName_ = name;
    iconColor_ = color;
    setIcon(themeIcon(name, color));
    themeIconKey_ = icon().cacheKey();
}

namespace {

// A toolbar's buttons change their looks together as a document is typed, saved and shown, and show the same few
// looks again and again. The style's panel, the icon and the label blend one over the other at each painting; a
// button over a plain colour covers all its pixels, which follow from the values below alone.

constexpr qsizetype keptLooksBytes = 1 << 20;
constexpr qsizetype seenLookCost = 64;

/// Only noted until the look is painted a second time; a null image where its pixels could not be kept.
struct KeptLook {
    bool made = false;
    QImage pixels;
};

} // namespace

/// All that the pixels of a tool button that is kept depend on.
struct ToolButtonLook {
    QRect pixels;
    QSize target;
    int format = 0, device = 0, hints = 0;
    QRgb below = 0;
    const QStyle* style = nullptr;
    qint64 palette = 0, icon = 0;
    QString iconName; ///< with its colour, for an icon of the theme, which is made anew each time that it is set
    QRgb iconColor = 0;
    int group = 0, state = 0, direction = 0, features = 0, arrow = 0, look = 0, subControls = 0, activeSubControls = 0;
    QRect rect;
    QSize iconSize;
    QString text;
    QFont font;
    bool operator==(const ToolButtonLook&) const = default;
};

size_t qHash(const ToolButtonLook& look, size_t seed = 0) {
    return qHashMulti(seed, look.pixels.x(), look.pixels.y(), look.pixels.width(), look.pixels.height(),
                      look.target.width(), look.target.height(), look.format, look.device, look.hints, look.below,
                      quintptr(look.style), look.palette, look.icon, look.iconName, look.iconColor, look.group,
                      look.state, look.direction, look.features, look.arrow, look.look, look.subControls,
                      look.activeSubControls, look.rect.x(), look.rect.y(), look.rect.width(), look.rect.height(),
                      look.iconSize.width(), look.iconSize.height(), look.text, look.font);
}

namespace {

QCache<ToolButtonLook, KeptLook>& keptLooks() {
    thread_local QCache<ToolButtonLook, KeptLook> kept(keptLooksBytes);
    return kept;
}

} // namespace

std::optional<ToolButtonLook> KeptToolButton::lookOf(const QPainter& painter, const QStyleOptionToolButton& option,
                                                     const QColor& below) const {
    const std::optional<QRect> pixels = keptPixelsPlace(painter, rect());
    if (!pixels || below.alpha() != 255)
        return {};
    const QImage& target = *plainRasterTarget(painter);
    ToolButtonLook look{
        *pixels,      target.size(), int(target.format()),      painter.device()->devType(), int(painter.renderHints()),
        below.rgba(), style(),       option.palette.cacheKey(), option.icon.cacheKey()};
    if (!option.icon.isNull() && look.icon == themeIconKey_) {
        look.icon = 0;
        look.iconName = iconName_;
        look.iconColor = iconColor_.rgba();
    }
    look.group = int(option.palette.currentColorGroup());
    look.state = int(option.state);
    look.direction = int(option.direction);
    look.features = int(option.features);
    look.arrow = int(option.arrowType);
    look.look = int(option.toolButtonStyle);
    look.subControls = int(option.subControls);
    look.activeSubControls = int(option.activeSubControls);
    look.rect = option.rect;
    look.iconSize = option.iconSize;
    look.text = option.text;
    look.font = option.font;
    return look;
}

void KeptToolButton::paintEvent(QPaintEvent* event) {
    const QColor below = opaqueOverPlainColour(*this);
    if (!below.isValid())
        return QToolButton::paintEvent(event);
    // As QToolButton paints itself, over the colour below.
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const std::optional<ToolButtonLook> look = lookOf(painter, option, below);
    const KeptLook* kept = look ? keptLooks().object(*look) : nullptr;
    if (kept && !kept->pixels.isNull() && copyKeptPixels(painter, look->pixels, kept->pixels))
        return;

    painter.fillRect(rect(), below);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);

    if (!look || (kept && kept->made))
        return;
    if (!kept) {
        keptLooks().insert(*look, new KeptLook, seenLookCost);
    } else if ((QRegion(rect()) - event->region()).isEmpty()) {
        QImage painted = paintedOpaquePixels(painter, look->pixels);
        const qsizetype cost = seenLookCost + painted.sizeInBytes();
        keptLooks().insert(*look, new KeptLook{true, std::move(painted)}, cost);
    }
}

} // namespace kavrel
