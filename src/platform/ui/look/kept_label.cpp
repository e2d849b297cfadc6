#include "platform/ui/look/kept_label.h"

#include "platform/ui/look/kept_pixels.h"
#include "platform/ui/look/text_lines.h"

#include <QMovie>
#include <QPaintEvent>
#include <QPicture>
#include <QStyle>

namespace kavrel {

QSize KeptLabel::sizeHint() const {
    ensurePolished();
    if (const std::optional<QSize> hint = sizeForWidth(-1))
        return *hint;
    return QLabel::sizeHint();
}

QSize KeptLabel::minimumSizeHint() const {
    ensurePolished();
    const std::optional<QSize> hint = sizeForWidth(-1), narrowest = sizeForWidth(0),
                               oneLine = sizeForWidth(QWIDGETSIZE_MAX);
    if (!hint || !narrowest || !oneLine)
        return QLabel::minimumSizeHint();
    return {narrowest->width(), std::min(oneLine->height(), hint->height())};
}

std::optional<QSize> KeptLabel::sizeForWidth(int width) const {
    const QString shown = text();
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    const bool selectable = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A mnemonic, a margin or an indent (which a frame brings) changes the measure; the others lay out otherwise.
    if (!plain || selectable || wordWrap() || margin() != 0 || indent() > 0 || (indent() < 0 && frameWidth() != 0) ||
        shown.contains(u'&') || shown.isRightToLeft() || !pixmap().isNull() || !picture().isNull() || movie())
        return {};
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    if (width < 0)
        width = 2000;
    const QMargins margins = contentsMargins();
    const QSize around(margins.left() + margins.right(), margins.top() + margins.bottom());
    // Centring is left out, as QLabel leaves it out, so that halving rounds nothing.
    const int flags = QStyle::visualAlignment(Qt::LeftToRight, alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const std::optional<QRect> bounds = keptBoundingRect(font(), {0, 0, width - around.width(), 2000}, flags, shown);
    if (!bounds)
        return {};
    return (bounds->size() + around).expandedTo(minimumSize());
}

void KeptLabel::paintEvent(QPaintEvent* event) {
    // A plain text is drawn from the label's values by the style, with its frame; rich or selectable text, pictures,
    // movies, mnemonics and a style sheet paint from more.
    const auto look = [&](KeptLookKey& key) {
        const QString shown = text();
        const bool plain =
            textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
        const bool selectable = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        if (!plain || selectable || focusPolicy() != Qt::NoFocus || shown.contains(u'&') || autoFillBackground() ||
            !pixmap().isNull() || !picture().isNull() || movie() || testAttribute(Qt::WA_StyleSheet) ||
            style()->inherits("QStyleSheetStyle"))
            return false;
        QStyleOption option;
        option.initFrom(this);
        const QMargins margins = contentsMargins();
        key.values = {option.palette.cacheKey(),
                      int(option.palette.currentColorGroup()),
                      int(option.state),
                      int(layoutDirection()),
                      width(),
                      height(),
                      margins.left(),
                      margins.top(),
                      margins.right(),
                      margins.bottom(),
                      frameStyle(),
                      lineWidth(),
                      midLineWidth(),
                      margin(),
                      indent(),
                      int(alignment()),
                      wordWrap(),
                      int(foregroundRole())};
        key.texts[0] = shown;
        key.font = font();
        return true;
    };
    paintKeptWidget(*this, *event, KeptKind::Label, look, [&] { QLabel::paintEvent(event); });
}

} // namespace kavrel
