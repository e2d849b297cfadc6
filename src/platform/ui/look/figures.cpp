#include "platform/ui/look/figures.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

namespace kavrel {
namespace {

const QString figureSigns = "0123456789.,:-%() ";

struct Glyphs {
    QRawFont font;
    QList<quint32> indexes;
    QList<QPointF> advances;

    double roomOf(qsizetype sign) const { return advances[sign < 10 ? 0 : sign].x(); }
};

const Glyphs& glyphsOf(const QFont& font) {
    static auto& known = *new QHash<QFont, Glyphs>; // fonts must not be freed after the application
    Glyphs& glyphs = known[font];
    if (glyphs.indexes.isEmpty()) {
        glyphs.font = QRawFont::fromFont(font);
        glyphs.indexes = glyphs.font.glyphIndexesForString(figureSigns);
        glyphs.advances = glyphs.font.advancesForGlyphIndexes(glyphs.indexes);
    }
    return glyphs;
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
    const Glyphs& glyphs = glyphsOf(painter.font());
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
    painter.drawGlyphRun(start, run);
}

} // namespace kavrel
