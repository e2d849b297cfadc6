#include "platform/ui/look/kept_tool_button.h"

#include "platform/ui/look/text_lines.h"

#include <QStyleOptionToolButton>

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

} // namespace kavrel
