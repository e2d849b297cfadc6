#include "platform/ui/look/text_lines.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace kavrel {
namespace {

/// Enough for the pages of several grids; beyond it all is laid out afresh.
constexpr qsizetype mostKept = 4096;

struct Kept {
    TextLine line;
    int elidedWidth = -1;
    QString elided;
};

struct Face {
    QFont font;
    int dpi; ///< of the device painted on; 0 for the font's own
    Qt::LayoutDirection direction;

    bool operator==(const Face&) const = default;
};

size_t qHash(const Face& face, size_t seed = 0) { return qHashMulti(seed, face.font, face.dpi, int(face.direction)); }

struct Texts {
    QHash<Face, QHash<QString, Kept>> byFace;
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
    QTextOption option;
    option.setTextDirection(face.direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    return {layout.glyphRuns(), line.ascent(), qRound(line.horizontalAdvance())};
}

Kept& keptOf(const Face& face, const QString& text) {
    Texts& all = texts();
    QHash<QString, Kept>& ofFace = all.byFace[face];
    if (const auto known = ofFace.find(text); known != ofFace.end())
        return *known;
    if (all.count >= mostKept) {
        all.byFace.clear();
        all.count = 0;
        return keptOf(face, text);
    }
    ++all.count;
    return *ofFace.insert(text, {layOut(face, text)});
}

} // namespace

const TextLine& laidOutLine(const QPainter& painter, const QString& text) { return keptOf(faceOf(painter), text).line; }

int lineWidth(const QFont& font, const QString& text) { return keptOf({font, 0, Qt::LeftToRight}, text).line.width; }

QString elidedLine(const QPainter& painter, const QString& text, int width) {
    Kept& kept = keptOf(faceOf(painter), text);
    if (kept.elidedWidth != width) {
        kept.elided = painter.fontMetrics().elidedText(text, Qt::ElideRight, width);
        kept.elidedWidth = width;
    }
    return kept.elided;
}

void drawLine(QPainter& painter, const QPointF& start, const TextLine& line) {
    const QPointF top = start - QPointF(0, line.ascent);
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(top, run);
}

} // namespace kavrel
