#include "platform/ui/look/kept_glyphs.h"

#include "platform/ui/look/raster_target.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"

#include <QCache>
#include <QPainter>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <optional>

namespace kavrel {
namespace {

constexpr qsizetype keptBytes = 6 << 20;
constexpr qsizetype seenCost = 32;
/// Device pixels around a text's bounds that its drawing must leave as they were, or it is not kept.
constexpr int ring = 4;
/// A point whose fraction of a pixel is a multiple of this step moves by whole pixels exactly.
constexpr double step = 256;

/// All that the pixels of a kept text depend on.
struct GlyphsKey {
    quint64 line;
    quint64 pen;
    QRgb below;
    int format;
    int scale;
    int hints;
    int x, y; ///< the fraction of the top left point, in steps
    bool onWidget;
    bool operator==(const GlyphsKey&) const = default;
};

size_t qHash(const GlyphsKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.line, key.pen, key.below, key.format, key.scale, key.hints, key.x, key.y, key.onWidget);
}

/// Only noted until it is drawn a second time; a null image when drawing reached beyond the text's bounds.
struct Kept {
    bool made = false;
    QImage image;
};

bool whole(double value) { return value == std::floor(value); }

/// The fraction of a pixel in steps, or none where it lies between them.
std::optional<int> stepsOf(double position) {
    const double steps = (position - std::floor(position)) * step;
    return whole(steps) ? std::optional<int>(int(steps)) : std::nullopt;
}

/// Where a copy lands: whole device pixels of an image in memory that blends a copy as it blends drawing.
struct Landing {
    const QImage* target;
    QTransform world, toDevice;
    int scale;
};

std::optional<Landing> landingOf(const QPainter& painter) {
    if (painter.pen().style() == Qt::NoPen || painter.pen().brush().style() != Qt::SolidPattern)
        return {};
    const QImage* target = plainRasterTarget(painter);
    if (!target)
        return {};
    // The world moves by whole pixels, and the device scales and moves by whole pixels too.
    const QTransform& world = painter.worldTransform();
    const QTransform& toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (world.type() > QTransform::TxTranslate || !whole(world.dx()) || !whole(world.dy()) ||
        toDevice.type() > QTransform::TxScale || toDevice.m22() != scale || (scale != 1 && scale != 2) ||
        painter.device()->devicePixelRatio() != scale)
        return {};
    const QPointF moved = toDevice.map(QPointF()) - QPointF(world.dx(), world.dy()) * scale;
    if (!whole(moved.x()) || !whole(moved.y()))
        return {};
    return Landing{target, world, toDevice, int(scale)};
}

QRectF inkOf(const TextLine& line) {
    if (!line.ink) {
        QRectF ink;
        for (const QGlyphRun& run : line.runs)
            ink |= run.boundingRect();
        line.ink = ink;
    }
    return *line.ink;
}

/// Whether the pixels all have the value; without a branch a pixel, as most of them do.
bool allOf(const QRgb* pixels, int count, QRgb value) {
    QRgb differ = 0;
    for (int x = 0; x < count; ++x)
        differ |= pixels[x] ^ value;
    return differ == 0;
}

/// The one opaque colour of the target's pixels in the rectangle, if they all have it.
std::optional<QRgb> plainIn(const QImage& target, const QRect& pixels) {
    const QRgb below = reinterpret_cast<const QRgb*>(target.constScanLine(pixels.y()))[pixels.x()];
    if (qAlpha(below) != 255)
        return {};
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        if (!allOf(reinterpret_cast<const QRgb*>(target.constScanLine(y)) + pixels.x(), pixels.width(), below))
            return {};
    }
    return below;
}

/// The glyphs drawn over the colour as the painter draws them on its device, their bounds' pixels only; a null
/// image where drawing reached beyond them.
QImage drawnOver(const QPainter& painter, const Landing& landing, const QPointF& top, const TextLine& line,
                 const QRect& pixels, QRgb below) {
    QImage image(pixels.size() + 2 * QSize(ring, ring), landing.target->format());
    image.fill(below);
    image.setDevicePixelRatio(landing.scale);
    {
        // The same steps as on the device, moved by whole device pixels.
        const QPointF onDevice =
            landing.toDevice.map(QPointF()) - QPointF(landing.world.dx(), landing.world.dy()) * landing.scale;
        const QPointF move = (QPointF(ring, ring) - QPointF(pixels.topLeft()) + onDevice) / landing.scale;
        QPainter onKept(&image);
        onKept.setRenderHints(painter.renderHints());
        onKept.setPen(painter.pen());
        onKept.setWorldTransform(landing.world * QTransform::fromTranslate(move.x(), move.y()));
        for (const QGlyphRun& run : line.runs)
            onKept.drawGlyphRun(top, run);
    }
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool inside = y >= ring && y < ring + pixels.height();
        if (!inside && !allOf(row, image.width(), below))
            return {};
        if (inside &&
            (!allOf(row, ring, below) || !allOf(row + ring + pixels.width(), ring, below) ||
             !std::all_of(row + ring, row + ring + pixels.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; })))
            return {};
    }
    QImage kept = image.copy(QRect(QPoint(ring, ring), pixels.size()));
    kept.setDevicePixelRatio(1);
    // Opaque pixels of either format are the same words, and an opaque image is copied without blending.
    kept.reinterpretAsFormat(QImage::Format_RGB32);
    return kept;
}

} // namespace

quint64 newLineId() {
    static std::atomic<quint64> last = 0;
    return ++last;
}

bool paintKeptGlyphs(QPainter& painter, const QPointF& top, const TextLine& line) {
    if (!line.id || line.runs.isEmpty())
        return false;
    const std::optional<Landing> landing = landingOf(painter);
    const std::optional<int> x = stepsOf(top.x()), y = stepsOf(top.y());
    if (!landing || !x || !y)
        return false;
    const QRect pixels = landing->toDevice.mapRect(inkOf(line).translated(top)).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (pixels.isEmpty() || !landing->target->rect().contains(pixels))
        return false;
    const std::optional<QRgb> below = plainIn(*landing->target, pixels);
    if (!below)
        return false;
    const bool onWidget = painter.device()->devType() == QInternal::Widget;
    const GlyphsKey key{line.id,        painter.pen().color().rgba64(), *below, int(landing->target->format()),
                        landing->scale, int(painter.renderHints()),     *x,     *y,
                        onWidget};

    // Painting happens on one thread, but a report may draw on images on another.
    thread_local QCache<GlyphsKey, Kept> kept(keptBytes);
    const Kept* found = kept.object(key);
    if (!found) {
        kept.insert(key, new Kept, seenCost);
        return false;
    }
    if (!found->made) {
        auto* made = new Kept{true, {}};
        if (!onWidget || imagesShowTextAsWidgets(painter.font(), landing->scale, landing->target->format()))
            made->image = drawnOver(painter, *landing, top, line, pixels, *below);
        if (!kept.insert(key, made, seenCost + made->image.sizeInBytes()))
            return false;
        found = made;
    }
    if (found->image.size() != pixels.size())
        return false;

    // Copied in the device's own pixels, where the clip still holds.
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(landing->toDevice.inverted() * world);
    const bool copies = painter.deviceTransform().type() == QTransform::TxNone;
    if (copies)
        painter.drawImage(pixels.topLeft(), found->image);
    painter.setWorldTransform(world);
    return copies;
}

bool imagesShowTextAsWidgets(const QFont& font, qreal ratio, QImage::Format format) {
    struct Sample final : QWidget {
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            draw(painter);
        }
        void draw(QPainter& painter) const {
            painter.setFont(font());
            painter.setPen(theme::text);
            const TextLine& line = laidOutLine(painter, "Ağ Şİ 1.234,50");
            for (const QGlyphRun& run : line.runs)
                painter.drawGlyphRun({3.5, 17 - line.ascent}, run);
        }
    };
    static QHash<QString, bool> known;
    const QString key = QString("%1|%2|%3").arg(font.key()).arg(ratio).arg(int(format));
    if (const auto found = known.find(key); found != known.end())
        return *found;
    Sample sample;
    sample.setFont(font);
    sample.resize(120, 24);
    const auto blank = [&] {
        QImage image(sample.size() * ratio, format);
        image.setDevicePixelRatio(ratio);
        image.setDotsPerMeterX(qRound(sample.logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(sample.logicalDpiY() / 0.0254));
        image.fill(theme::surface);
        return image;
    };
    QImage onScreen = blank(), inImage = blank();
    sample.render(&onScreen, {}, {}, {});
    QPainter painter(&inImage);
    sample.draw(painter);
    painter.end();
    return known[key] = onScreen == inImage;
}

} // namespace kavrel
