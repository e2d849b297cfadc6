#include "platform/ui/look/kept_boxes.h"

#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <optional>
#include <vector>

namespace kavrel {
namespace {

constexpr qsizetype keptBytes = 8 << 20;
constexpr qint64 largestKept = 1024 * 128; // device pixels; a panel's box is drawn, its inside is a plain fill anyway
constexpr qsizetype seenCost = 64;
// Drawing traces a box otherwise within two device pixels of the edge of the device, or when it is smaller than
// four logical pixels: then its pixels also depend on where it lies. Elsewhere they do not.
constexpr int margin = 2, smallest = 4;

/// What a kept box is drawn from, and so all that can make it look otherwise.
struct BoxKey {
    int width, height, scale, radius;
    bool filled, bordered;
    quint64 fill, border;
    bool operator==(const BoxKey&) const = default;
};

size_t qHash(const BoxKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.width, key.height, key.scale, key.radius, key.filled, key.bordered, key.fill,
                      key.border);
}

BoxKey keyOf(const Box& box, int scale) {
    return {box.rect.width(),  box.rect.height(),  scale, box.radius, box.fill.isValid(), box.border.isValid(),
            box.fill.rgba64(), box.border.rgba64()};
}

/// The pixels, from the box's top left corner, that drawing blends with what lies below: at its rounded corners, and
/// all of them with a translucent colour. The others it covers fully or leaves alone. Empty until the box is seen
/// a second time.
struct Shape {
    bool known = false;
    std::vector<QPoint> blended;
};

/// A kept image is the box drawn over one plain colour, as it lies below the box's blended pixels. Copying it gives
/// the pixels of drawing: its pixels are opaque where the box covers them and transparent where it does not, so a
/// copy replaces or keeps each one, whatever rounding the blending of a copy has.
struct ImageKey {
    BoxKey box;
    QImage::Format format;
    QRgb below;
    bool operator==(const ImageKey&) const = default;
};

size_t qHash(const ImageKey& key, size_t seed = 0) { return qHashMulti(seed, qHash(key.box), key.format, key.below); }

// Nothing but the keys goes into the images, so nothing invalidates them: another theme, size, screen or background
// only makes other ones, and the least recently used are let go beyond keptBytes.
struct KeptBoxes {
    QCache<BoxKey, Shape> shapes{keptBytes / 8};
    QCache<ImageKey, QImage> images{keptBytes};
};

QImage drawnOver(const Box& box, int scale, QImage::Format format, QRgb below) {
    QImage image((box.rect.size() + 2 * QSize(margin, margin)) * scale, format);
    image.setDevicePixelRatio(scale);
    image.fill(below);
    QPainter painter(&image);
    drawBox(painter, {QRect(QPoint(margin, margin), box.rect.size()), box.fill, box.border, box.radius});
    painter.end();
    return image.copy(QRect(QPoint(margin, margin) * scale, box.rect.size() * scale));
}

Shape shapeOf(const Box& box, int scale) {
    const QImage alone = drawnOver(box, scale, QImage::Format_ARGB32_Premultiplied, 0);
    Shape shape{true, {}};
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (const int alpha = qAlpha(alone.pixel(x, y)); alpha > 0 && alpha < 255)
                shape.blended.emplace_back(x, y);
        }
    }
    return shape;
}

QImage keptImage(const Box& box, int scale, QImage::Format format, QRgb below) {
    const QImage alone = drawnOver(box, scale, QImage::Format_ARGB32_Premultiplied, 0);
    QImage image = drawnOver(box, scale, format, below).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) == 0)
                image.setPixel(x, y, 0);
        }
    }
    return image;
}

/// The one opaque colour of the target's pixels that the box blends with, if they all have it.
std::optional<QRgb> plainBelow(const QImage& target, const QPoint& at, const Shape& shape) {
    if (shape.blended.empty())
        return 0;
    const auto pixel = [&](const QPoint& offset) {
        return reinterpret_cast<const QRgb*>(target.constScanLine(at.y() + offset.y()))[at.x() + offset.x()];
    };
    const QRgb below = pixel(shape.blended.front());
    if (qAlpha(below) != 255)
        return {};
    for (const QPoint& offset : shape.blended) {
        if (pixel(offset) != below)
            return {};
    }
    return below;
}

/// Where a copy lands: on whole device pixels of an image in memory that blends a copy as it blends drawing.
struct Landing {
    const QImage* target;
    QPoint at; ///< the box's top left corner, in the target's pixels
    int scale; ///< whole device pixels to a logical one
};

std::optional<Landing> landingOf(const QPainter& painter, const QRect& rect) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return {};
    const QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    const auto* target = static_cast<const QImage*>(device);
    if (target->format() != QImage::Format_ARGB32_Premultiplied && target->format() != QImage::Format_RGB32)
        return {};

    const QTransform& toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (toDevice.type() > QTransform::TxScale || toDevice.m22() != scale || (scale != 1 && scale != 2))
        return {};
    const QPointF corner = toDevice.map(QPointF(rect.topLeft()));
    const QRect pixels(corner.toPoint(), rect.size() * int(scale));
    const int edge = margin * int(scale);
    if (QPointF(pixels.topLeft()) != corner || !target->rect().adjusted(edge, edge, -edge, -edge).contains(pixels) ||
        rect.width() < smallest || rect.height() < smallest || qint64(pixels.width()) * pixels.height() > largestKept)
        return {};
    return Landing{target, pixels.topLeft(), int(scale)};
}

} // namespace

void drawBox(QPainter& painter, const Box& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(box.border.isValid() ? QPen(box.border) : QPen(Qt::NoPen));
    painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush());
    const double inset = box.border.isValid() ? 0.5 : 0;
    painter.drawRoundedRect(QRectF(box.rect).adjusted(inset, inset, -inset, -inset), box.radius, box.radius);
    painter.restore();
}

bool paintKeptBox(QPainter& painter, const Box& box) {
    const std::optional<Landing> landing = box.radius > 0 ? landingOf(painter, box.rect) : std::nullopt;
    if (!landing)
        return false;
    // Painting happens on one thread, but a report may draw on images on another.
    thread_local KeptBoxes kept;
    const BoxKey key = keyOf(box, landing->scale);
    Shape* shape = kept.shapes.object(key);
    // The first painting only notes the box: a window that is being resized paints ever new sizes.
    if (!shape) {
        kept.shapes.insert(key, new Shape, seenCost);
        return false;
    }
    if (!shape->known) {
        auto* known = new Shape(shapeOf(box, landing->scale));
        if (!kept.shapes.insert(key, known, seenCost + qsizetype(known->blended.size() * sizeof(QPoint))))
            return false;
        shape = known;
    }
    const std::optional<QRgb> below = plainBelow(*landing->target, landing->at, *shape);
    if (!below)
        return false;
    const ImageKey imageKey{key, landing->target->format(), *below};
    const QImage* image = kept.images.object(imageKey);
    if (!image) {
        auto* made = new QImage(keptImage(box, landing->scale, imageKey.format, imageKey.below));
        if (!kept.images.insert(imageKey, made, made->sizeInBytes()))
            return false;
        image = made;
    }

    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(box.rect.topLeft()), *image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return true;
}

} // namespace kavrel
