#include "platform/ui/look/kept_tool_button.h"

#include "platform/ui/look/kept_pixels.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"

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

// A toolbar's buttons change their looks together as a document is typed, saved and shown, and show the same few
// looks again and again. The style's panel, the icon and the label blend one over the other at each painting; a
// button over a plain colour covers all its pixels, which follow from the values below alone.

std::optional<KeptLookKey> KeptToolButton::lookOf(const QPainter& painter, const QStyleOptionToolButton& option,
                                                  const QColor& below) const {
    std::optional<KeptLookKey> look = keptLookOn(painter, rect(), below, style(), KeptKind::ToolButton);
    if (!look)
        return {};
    qint64 icon = option.icon.cacheKey();
    QRgb iconColor = 0;
    // A theme icon, made anew each time that it is set, by its name and colour.
    if (!option.icon.isNull() && icon == themeIconKey_) {
        icon = 0;
        iconColor = iconColor_.rgba();
        look->texts[1] = iconName_;
    }
    look->values = {option.palette.cacheKey(),
                    icon,
                    iconColor,
                    int(option.palette.currentColorGroup()),
                    int(option.state),
                    int(option.direction),
                    int(option.features),
                    int(option.arrowType),
                    int(option.toolButtonStyle),
                    int(option.subControls),
                    int(option.activeSubControls),
                    option.rect.x(),
                    option.rect.y(),
                    option.rect.width(),
                    option.rect.height(),
                    option.iconSize.width(),
                    option.iconSize.height()};
    look->texts[0] = option.text;
    look->font = option.font;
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
    const std::optional<KeptLookKey> look = lookOf(painter, option, below);
    const QImage* kept = look ? keptLookPixels(*look) : nullptr;
    if (kept && !kept->isNull() && copyKeptPixels(painter, look->pixels, *kept))
        return;

    painter.fillRect(rect(), below);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);

    if (look)
        noteKeptLook(painter, *look, (QRegion(rect()) - event->region()).isEmpty());
}

} // namespace kavrel
