#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRect>

#include <optional>

class QFont;
class QPainter;
class QPointF;
class QString;

namespace kavrel {

/// One line of text, laid out in a font as QPainter::drawText lays it out.
struct TextLine {
    QList<QGlyphRun> runs; ///< placed from the line's top left
    double ascent = 0;
    double descent = 0;
    int width = 0;                     ///< as QFontMetrics::horizontalAdvance gives it
    double advance = 0;                ///< the same, not rounded
    double naturalWidth = 0;           ///< without trailing spaces
    quint64 id = 0;                    ///< none but this line has it
    mutable std::optional<QRectF> ink; ///< the bounds of the glyphs from the top left, once they are asked for
};

// Laying out a text costs several times as much as drawing its glyphs, and a grid draws the same texts again at
// every repaint. So each text is laid out once a font and kept, as are its shortenings.

/// The text in the painter's font. The reference is good until the next call.
const TextLine& laidOutLine(const QPainter& painter, const QString& text);

/// The advance of the text in the font, as QFontMetrics::horizontalAdvance gives it.
int lineWidth(const QFont& font, const QString& text);

/// The text cut to the width with an ellipsis, as QFontMetrics::elidedText cuts it in the painter's font.
QString elidedLine(const QPainter& painter, const QString& text, int width);

/// The text in the painter's font as it fits the width: whole where it fits, or else cut as elidedLine cuts it. A
/// new text that is far wider than the width is not laid out whole, only its shortened form. The reference is good
/// until the next call.
const TextLine& fittedLine(const QPainter& painter, const QString& text, int width);

/// The text in the font for its own resolution, left to right, as a QLineEdit lays out its text; none where a kept
/// line cannot show it as one line. With `height`, also what QFontMetrics(font).boundingRect(text).height() gives,
/// measured once.
const TextLine* plainLine(const QFont& font, const QString& text, int* height = nullptr);

/// With the painter's pen, from a point on the baseline.
void drawLine(QPainter& painter, const QPointF& start, const TextLine& line);

/// Draws the text as QPainter::drawText(rect, flags, text) does, with the same pixels, from the kept line. It
/// takes one line with hidden mnemonics in a plain font, left to right; for anything else (wrapping, tabs, several
/// lines, underlined mnemonics or fonts, right to left, an inactive painter) it draws nothing and returns false.
bool drawKeptText(QPainter& painter, const QRect& rect, int flags, const QString& text);

/// What QFontMetrics(font).boundingRect(rect, flags, text) gives, from the kept line; none for the texts that
/// drawKeptText leaves to the painter, and for an empty one.
std::optional<QRect> keptBoundingRect(const QFont& font, const QRect& rect, int flags, const QString& text);

} // namespace kavrel
