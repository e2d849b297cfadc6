#include "platform/ui/look/figures.h"

#include "platform/ui/look/kept_glyphs.h"
#include "platform/ui/look/text_lines.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

namespace kavrel {
namespace {

const QString figureSigns = "0123456789.,:-%() ";

/// Enough for the pages of several grids; beyond it all are placed afresh.
constexpr qsizetype mostPlaced = 4096;

struct Glyphs {
    QRawFont font;
    QList<quint32> indexes;
    QList<QPointF> advances;
    QHash<QString, TextLine> placed; ///< from the start on the baseline

    double roomOf(qsizetype sign) const { return advances[sign < 10 ? 0 : sign].x(); }
};

struct Fonts {
    QHash<QFont, Glyphs> byFont;
    qsizetype placed = 0;
};

Fonts& fonts() {
    static auto& known = *new Fonts; // fonts must not be freed after the application
    return known;
}

Glyphs& glyphsOf(const QFont& font) {
    Glyphs& glyphs = fonts().byFont[font];
    if (glyphs.indexes.isEmpty()) {
        glyphs.font = QRawFont::fromFont(font);
        glyphs.indexes = glyphs.font.glyphIndexesForString(figureSigns);
        glyphs.advances = glyphs.font.advancesForGlyphIndexes(glyphs.indexes);
    }
    return glyphs;
}

TextLine placedIn(const Glyphs& glyphs, const QString& figure) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    double x = 0;
    for (const QChar sign : figure) {
        const qsizetype at = figureSigns.indexOf(sign);
        indexes << glyphs.indexes[at];
        positions << QPointF(x + (glyphs.roomOf(at) - glyphs.advances[at].x()) / 2, 0);
        x += glyphs.roomOf(at);
    }
    QGlyphRun run;
    run.setRawFont(glyphs.font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    TextLine line;
    line.runs = {run};
    line.id = newLineId();
    return line;
}

/// The figure's glyphs in the font, placed once.
const TextLine& placed(const QFont& font, const QString& figure) {
    Fonts& all = fonts();
    if (Glyphs& glyphs = glyphsOf(font); glyphs.placed.contains(figure))
        return *glyphs.placed.find(figure);
    if (all.placed >= mostPlaced) {
        for (Glyphs& each : all.byFont)
            each.placed.clear();
        all.placed = 0;
    }
    ++all.placed;
    Glyphs& glyphs = glyphsOf(font);
    return *glyphs.placed.insert(figure, placedIn(glyphs, figure));
}

} // namespace

bool isFigure(const QString& text) {
    return std::ranges::all_of(text, [](QChar sign) { return figureSigns.contains(sign); });
}

double figureWidth(const QFont& font, const QString& figure) {
    const Glyphs& glyphs = glyphsOf(font);
    double width = 0;
    for (const QChar sign : figure)
        width += glyphs.roomOf(figureSigns.indexOf(sign));
    return width;
}

void drawFigure(QPainter& painter, const QPointF& start, const QString& figure) {
    const TextLine& line = placed(painter.font(), figure);
    if (paintKeptGlyphs(painter, start, line))
        return;
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(start, run);
}

} // namespace kavrel
