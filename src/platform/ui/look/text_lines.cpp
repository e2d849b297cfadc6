#include "platform/ui/look/text_lines.h"

#include "platform/ui/look/kept_glyphs.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <optional>

namespace kavrel {
namespace {

/// Enough for the pages of several grids; beyond it all is laid out afresh.
constexpr qsizetype mostKept = 4096;

/// Longer texts of labels and buttons are laid out afresh, so that none of them takes much room.
constexpr qsizetype longestKept = 250;

/// The flags of QPainter::drawText that the kept lines follow. Tabs that would be expanded are left to the painter.
constexpr int keptFlags = (Qt::AlignHorizontal_Mask & ~Qt::AlignJustify) |
                          (Qt::AlignVertical_Mask & ~Qt::AlignBaseline) | Qt::TextSingleLine | Qt::TextDontClip |
                          Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextIncludeTrailingSpaces |
                          Qt::TextForceLeftToRight | Qt::TextLongestVariant | Qt::TextExpandTabs;

struct Kept {
    TextLine line;
    int elidedWidth = -1;
    QString elided;
    std::optional<int> height; ///< of the glyphs' bounds, once asked for
};

struct Face {
    QFont font;
    int dpi; ///< of the device painted on; 0 for the font's own
    Qt::LayoutDirection direction;

    bool operator==(const Face&) const = default;
};

size_t qHash(const Face& face, size_t seed = 0) { return qHashMulti(seed, face.font, face.dpi, int(face.direction)); }

/// A text's shortening to a width, for a text that was never laid out whole.
struct Shortening {
    int width = -1;
    QString shown;
};

struct Texts {
    QHash<Face, QHash<QString, Kept>> byFace;
    QHash<Face, QHash<QString, Shortening>> shortenedByFace;
    qsizetype count = 0;
};

Texts& texts() {
    static auto& kept = *new Texts; // fonts must not be freed after the application
    return kept;
}

Face faceOf(const QPainter& painter) {
    return {painter.font(), painter.device() ? painter.device()->logicalDpiY() : 0, painter.layoutDirection()};
}

TextLine layOut(const Face& face, const QString& text) {
    QTextLayout layout(text, face.font);
    // Without its cache the layout drops the shaped glyphs at the end of the layout, and shapes the text again for
    // its glyph runs.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(face.direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    return {layout.glyphRuns(),       line.ascent(),           line.descent(), qRound(line.horizontalAdvance()),
            line.horizontalAdvance(), line.naturalTextWidth(), newLineId()};
}

Kept& keptOf(const Face& face, const QString& text) {
    Texts& all = texts();
    QHash<QString, Kept>& ofFace = all.byFace[face];
    if (const auto known = ofFace.find(text); known != ofFace.end())
        return *known;
    if (all.count >= mostKept) {
        all.byFace.clear();
        all.shortenedByFace.clear();
        all.count = 0;
        return keptOf(face, text);
    }
    ++all.count;
    return *ofFace.insert(text, {layOut(face, text)});
}

/// Whether the text is surely wider than the width, from the advances of its characters alone: kerning and ligatures
/// narrow a line by far less than the margin. False where that cannot be told so.
bool farWider(const QPainter& painter, const QString& text, int width) {
    const QFont& font = painter.font();
    if (!painter.device() || font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
        font.capitalization() != QFont::MixedCase)
        return false;
    const QFontMetricsF metrics(font, painter.device());
    const double beyond = width * 1.1 + 4;
    if (text.size() * metrics.maxWidth() <= beyond)
        return false;
    double advance = 0;
    for (const QChar c : text) {
        // Surrogates, marks, joiners and right-to-left letters are measured only when shaped.
        const QChar::Category kind = c.category();
        const QChar::Direction direction = c.direction();
        if (c.isSurrogate() || kind == QChar::Mark_NonSpacing || kind == QChar::Mark_SpacingCombining ||
            kind == QChar::Mark_Enclosing || kind == QChar::Other_Format || direction == QChar::DirR ||
            direction == QChar::DirAL || direction == QChar::DirAN)
            return false;
        advance += metrics.horizontalAdvance(c);
        if (advance > beyond)
            return true;
    }
    return false;
}

void drawFromTop(QPainter& painter, const QPointF& top, const TextLine& line) {
    if (paintKeptGlyphs(painter, top, line))
        return;
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(top, run);
}

/// Whether the painter would lay the text out in more than one line, or give a character a meaning of its own.
bool breaksOrTabs(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\r':
        case u'\x9c': // divides variants of a text by length
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case QChar::ObjectReplacementCharacter:
            return true;
        default:
            return false;
        }
    });
}

/// The text that QPainter::drawText shows, without the marks of mnemonics; none where it would underline one.
std::optional<QString> withoutMnemonics(const QString& text, int flags) {
    if (!(flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) || !text.contains(u'&'))
        return text;
    if (!(flags & Qt::TextHideMnemonic))
        return {};
    QString shown;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'&' && ++at == text.size())
            break;
        shown += text[at];
    }
    return shown;
}

/// The offset that QPainter::drawText gives a line of that width in the room.
double offsetIn(double room, double width, int flags, Qt::Alignment right, Qt::Alignment centre) {
    return flags & right ? room - width : flags & centre ? (room - width) / 2 : 0;
}

/// The text as QPainter::drawText shows it, where a kept line in one font and direction can show it.
std::optional<QString> shownInOneLine(const QFont& font, Qt::LayoutDirection direction, int flags,
                                      const QString& text) {
    const bool leftToRight =
        direction == Qt::LeftToRight || (direction == Qt::LayoutDirectionAuto && !text.isRightToLeft());
    if ((flags & ~keptFlags) || !leftToRight || text.size() > longestKept || font.underline() || font.overline() ||
        font.strikeOut() || breaksOrTabs(text))
        return {};
    return withoutMnemonics(text, flags);
}

/// Where QPainter::drawText places the line's box in the room.
QRectF boundsIn(const QRectF& room, const TextLine& line, int flags) {
    const double height = line.ascent + line.descent;
    return {room.x() + offsetIn(room.width(), line.naturalWidth, flags, Qt::AlignRight, Qt::AlignHCenter),
            room.y() + offsetIn(room.height(), height, flags, Qt::AlignBottom, Qt::AlignVCenter), line.naturalWidth,
            height};
}

/// The painter places a line at a point in 26.6 fixed point, cut towards zero.
double inFixedPoint(double position) { return double(int(position * 64)) / 64; }

} // namespace

bool drawKeptText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    // Images paint in the direction of their texts; that of the window's texts is left to right.
    const Qt::LayoutDirection direction =
        flags & Qt::TextForceLeftToRight ? Qt::LeftToRight : painter.layoutDirection();
    const std::optional<QString> shown = shownInOneLine(painter.font(), direction, flags, text);
    if (!painter.isActive() || !shown)
        return false;
    if (shown->isEmpty() || painter.pen().style() == Qt::NoPen)
        return true;

    const Face face{painter.font(), painter.device() ? painter.device()->logicalDpiY() : 0, direction};
    const TextLine& line = keptOf(face, *shown).line;
    const QRectF room(rect);
    const QRectF bounds = boundsIn(room, line, flags);
    const QPointF top(
        inFixedPoint(room.x() + offsetIn(room.width(), line.advance, flags, Qt::AlignRight, Qt::AlignHCenter)),
        inFixedPoint(bounds.y()));
    if (flags & Qt::TextDontClip || room.contains(bounds)) {
        drawFromTop(painter, top, line);
        return true;
    }
    painter.save();
    painter.setClipRect(room, Qt::IntersectClip);
    drawFromTop(painter, top, line);
    painter.restore();
    return true;
}

std::optional<QRect> keptBoundingRect(const QFont& font, const QRect& rect, int flags, const QString& text) {
    // Without a painter, text is measured left to right.
    const std::optional<QString> shown = shownInOneLine(font, Qt::LeftToRight, flags, text);
    if (!shown || shown->isEmpty())
        return {};
    return boundsIn(rect, keptOf({font, 0, Qt::LeftToRight}, *shown).line, flags).toAlignedRect();
}

const TextLine& laidOutLine(const QPainter& painter, const QString& text) { return keptOf(faceOf(painter), text).line; }

const TextLine* plainLine(const QFont& font, const QString& text, int* height) {
    if (shownInOneLine(font, Qt::LeftToRight, 0, text) != text)
        return nullptr;
    Kept& kept = keptOf({font, 0, Qt::LeftToRight}, text);
    if (height && !kept.height)
        kept.height = QFontMetrics(font).boundingRect(text).height();
    if (height)
        *height = *kept.height;
    return &kept.line;
}

int lineWidth(const QFont& font, const QString& text) { return keptOf({font, 0, Qt::LeftToRight}, text).line.width; }

QString elidedLine(const QPainter& painter, const QString& text, int width) {
    Kept& kept = keptOf(faceOf(painter), text);
    if (kept.elidedWidth != width) {
        kept.elided = painter.fontMetrics().elidedText(text, Qt::ElideRight, width);
        kept.elidedWidth = width;
    }
    return kept.elided;
}

const TextLine& fittedLine(const QPainter& painter, const QString& text, int width) {
    const Face face = faceOf(painter);
    Texts& all = texts();
    if (all.byFace[face].contains(text) || !farWider(painter, text, width)) {
        if (keptOf(face, text).line.width <= width)
            return keptOf(face, text).line;
        return keptOf(face, elidedLine(painter, text, width)).line;
    }
    // Shortened as QFontMetrics::elidedText shortens it, which measures the text itself.
    Shortening& shortening = all.shortenedByFace[face][text];
    if (shortening.width != width) {
        if (shortening.width < 0)
            ++all.count;
        shortening = {width, painter.fontMetrics().elidedText(text, Qt::ElideRight, width)};
    }
    const QString shown = shortening.shown;
    return keptOf(face, shown).line;
}

void drawLine(QPainter& painter, const QPointF& start, const TextLine& line) {
    drawFromTop(painter, start - QPointF(0, line.ascent), line);
}

} // namespace kavrel
