#include "platform/ui/look/kept_boxes.h"

#include "platform/ui/look/raster_target.h"

#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <functional>
#include <optional>
#include <vector>

namespace kavrel {
namespace {

constexpr qsizetype keptBytes = 8 << 20;
constexpr qint64 largestKept = 1024 * 128; // device pixels; a panel's box is stretched, its inside is a plain fill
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
/// all of them with a translucent colour, even where the blending rounds to the box's colour over some colours. The
/// others it covers fully or leaves alone. Empty until the box is seen
/// a second time.
struct Shape {
    bool known = false;
    std::vector<QPoint> blended;
};

/// A kept image is the box drawn over the opaque colours that lie below its blended pixels, each pixel's own. Copying
/// it gives the pixels of drawing: its pixels are opaque where the box covers them and transparent where it does not,
/// so a copy replaces or keeps each one, whatever rounding the blending of a copy has.
struct ImageKey {
    BoxKey box;
    QImage::Format format;
    QList<QRgb> below; ///< in the order of the shape's blended pixels
    bool operator==(const ImageKey&) const = default;
};

size_t qHash(const ImageKey& key, size_t seed = 0) {
    return qHashMulti(seed, qHash(key.box), key.format, qHashRange(key.below.begin(), key.below.end()));
}

// Nothing but the keys goes into the images, so nothing invalidates them: another theme, size, screen or background
// only makes other ones, and the least recently used are let go beyond keptBytes.
struct KeptBoxes {
    QCache<BoxKey, Shape> shapes{keptBytes / 8};
    QCache<ImageKey, QImage> images{keptBytes};
};

/// The box drawn over a plain colour, or over the shape's blended pixels each of its own colour.
QImage drawnOver(const Box& box, int scale, QImage::Format format, QRgb below, const Shape* shape = nullptr,
                 const QList<QRgb>& belowEach = {}) {
    QImage image((box.rect.size() + 2 * QSize(margin, margin)) * scale, format);
    image.setDevicePixelRatio(scale);
    image.fill(below);
    for (qsizetype at = 0; shape && at < belowEach.size(); ++at) {
        const QPoint pixel = shape->blended[at] + QPoint(margin, margin) * scale;
        reinterpret_cast<QRgb*>(image.scanLine(pixel.y()))[pixel.x()] = belowEach[at];
    }
    QPainter painter(&image);
    drawBox(painter, {QRect(QPoint(margin, margin), box.rect.size()), box.fill, box.border, box.radius});
    painter.end();
    return image.copy(QRect(QPoint(margin, margin) * scale, box.rect.size() * scale));
}

Shape shapeOf(const Box& box, int scale) {
    // Whatever drawing gives the same over black and over white, it gives over any colour.
    const QImage alone = drawnOver(box, scale, QImage::Format_ARGB32_Premultiplied, 0),
                 overBlack = drawnOver(box, scale, QImage::Format_ARGB32_Premultiplied, 0xff000000),
                 overWhite = drawnOver(box, scale, QImage::Format_ARGB32_Premultiplied, 0xffffffff);
    Shape shape{true, {}};
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) > 0 && overBlack.pixel(x, y) != overWhite.pixel(x, y))
                shape.blended.emplace_back(x, y);
        }
    }
    return shape;
}

QImage keptImage(const Box& box, int scale, QImage::Format format, const Shape& shape, const QList<QRgb>& below) {
    const QImage alone = drawnOver(box, scale, QImage::Format_ARGB32_Premultiplied, 0);
    QImage image = drawnOver(box, scale, format, below.isEmpty() ? 0xff000000 : below.front(), &shape, below)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) == 0)
                image.setPixel(x, y, 0);
        }
    }
    return image;
}

/// Stands for a pixel outside the system clip, which neither drawing nor a copy changes.
constexpr QRgb unpainted = 0xff000000;

/// The target's pixels that the box blends with, in the order of the shape's, if they are all opaque or lie outside
/// the system clip: a widget's painting leaves out its opaque children, which are painted over it afterwards, and
/// there the target holds whatever was left before. `moved` gives the target's pixel of a pixel of the shape.
std::optional<QList<QRgb>> opaqueBelow(const QPainter& painter, const QImage& target, const QPoint& at,
                                       const Shape& shape, const std::function<QPoint(const QPoint&)>& moved = {}) {
    QList<QRgb> below;
    below.reserve(shape.blended.size());
    std::optional<QRegion> painted; // in device pixels; empty for all of them
    for (QPoint offset : shape.blended) {
        if (moved)
            offset = moved(offset);
        const QPoint pixel = at + offset;
        const QRgb colour = reinterpret_cast<const QRgb*>(target.constScanLine(pixel.y()))[pixel.x()];
        if (qAlpha(colour) == 255) {
            below.append(colour);
            continue;
        }
        if (!painted)
            painted = painter.paintEngine()->systemClip();
        if (painted->isEmpty() || painted->contains(pixel))
            return {};
        below.append(unpainted);
    }
    return below;
}

/// Where a copy lands: on whole device pixels of an image in memory that blends a copy as it blends drawing.
struct Landing {
    const QImage* target;
    QPoint at;  ///< the box's top left corner, in the target's pixels
    int scale;  ///< whole device pixels to a logical one
    bool large; ///< too large to keep whole
};

std::optional<Landing> landingOf(const QPainter& painter, const QRect& rect) {
    const std::optional<QRect> pixels = wholeDevicePixels(painter, rect);
    if (!pixels)
        return {};
    const QImage* target = plainRasterTarget(painter);
    const int scale = int(painter.deviceTransform().m11());
    const int edge = margin * scale;
    if (!target->rect().adjusted(edge, edge, -edge, -edge).contains(*pixels) || rect.width() < smallest ||
        rect.height() < smallest)
        return {};
    return Landing{target, pixels->topLeft(), scale, qint64(pixels->width()) * pixels->height() > largestKept};
}

/// A box as large as a panel: kept as a box of the same corners and colours, but small, whose corners are copied and
/// whose middle lines are stretched along the sides. Drawing a straight side gives the same pixels all along it.
class Stretched {
public:
    Stretched(const Box& box, const Landing& landing)
        : box_(box), scale_(landing.scale), corner_(box.radius + 2), side_(2 * corner_ + 1) {}

    Box small() const { return {QRect(box_.rect.topLeft(), QSize(side_, side_)), box_.fill, box_.border, box_.radius}; }

    bool fits() const {
        const auto plain = [](const QColor& color) { return !color.isValid() || color.alpha() == 255; };
        return plain(box_.fill) && plain(box_.border) && box_.rect.width() > side_ && box_.rect.height() > side_;
    }

    /// Whether the small box blends only at its corners, so that its middle lines are one colour or none each pixel.
    bool blendsAtCornersOnly(const Shape& shape) const {
        return std::ranges::none_of(shape.blended,
                                    [&](const QPoint& pixel) { return inMiddle(pixel.x()) || inMiddle(pixel.y()); });
    }

    /// The box's pixel of a pixel of the small box that is not in its middle.
    QPoint moved(const QPoint& pixel) const {
        return {pixel.x() < corner() ? pixel.x() : pixel.x() + outer().width() - side_ * scale_,
                pixel.y() < corner() ? pixel.y() : pixel.y() + outer().height() - side_ * scale_};
    }

    /// Paints the box from the small box's image, on a painter whose coordinates are the device's pixels.
    void paint(QPainter& painter, const QPoint& at, const QImage& image) const {
        const int end = side_ * scale_, inner = corner() + scale_;
        const QSize size = outer().size();
        // The corners.
        for (const QPoint from : {QPoint(0, 0), QPoint(inner, 0), QPoint(0, inner), QPoint(inner, inner)}) {
            const QRect source(from, QSize(corner(), corner()));
            painter.drawImage(QRect(at + moved(from), source.size()), image, source);
        }
        const int middle = corner();
        const QRect across(at.x() + corner(), 0, size.width() - 2 * corner(), 0),
            down(0, at.y() + corner(), 0, size.height() - 2 * corner());
        // Along the top and bottom, then the left and right sides, the lines of the middle as fills, a fill for
        // each run of lines of one colour.
        const auto runs = [&](int first, int last, const auto& pixelAt, const auto& fillLines) {
            for (int from = first, to = first; from < last; from = to) {
                const QRgb pixel = pixelAt(from);
                while (to < last && pixelAt(to) == pixel)
                    ++to;
                fillLines(from, to - from, pixel);
            }
        };
        for (const auto& [first, last, target] :
             {std::tuple(0, corner(), at.y()), std::tuple(inner, end, at.y() + size.height() - end)}) {
            runs(
                first, last, [&](int y) { return image.pixel(middle, y); },
                [&](int y, int count, QRgb pixel) {
                    fill(painter, QRect(across.x(), target + y, across.width(), count), pixel);
                });
        }
        for (const auto& [first, last, target] :
             {std::tuple(0, corner(), at.x()), std::tuple(inner, end, at.x() + size.width() - end)}) {
            runs(
                first, last, [&](int x) { return image.pixel(x, middle); },
                [&](int x, int count, QRgb pixel) {
                    fill(painter, QRect(target + x, down.y(), count, down.height()), pixel);
                });
        }
        fill(painter, QRect(across.x(), down.y(), across.width(), down.height()), image.pixel(middle, middle));
    }

private:
    int corner() const { return corner_ * scale_; }
    bool inMiddle(int pixel) const { return pixel >= corner() && pixel < corner() + scale_; }
    QRect outer() const { return {QPoint(), box_.rect.size() * scale_}; }

    static void fill(QPainter& painter, const QRect& rect, QRgb pixel) {
        if (qAlpha(pixel) == 255 && !rect.isEmpty())
            painter.fillRect(rect, QColor::fromRgb(pixel));
    }

    Box box_;
    int scale_;
    int corner_; ///< logical pixels of a corner and of what its edge blends
    int side_;   ///< of the small box
};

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

namespace {

/// The small box's pixels, whose size and colours are kept like those of any box, as all large boxes of its colours
/// and radius share it.
bool paintStretched(QPainter& painter, const Box& box, const Landing& landing, KeptBoxes& kept) {
    const Stretched stretched(box, landing);
    if (!stretched.fits())
        return false;
    const Box small = stretched.small();
    const BoxKey key = keyOf(small, landing.scale);
    Shape* shape = kept.shapes.object(key);
    if (!shape || !shape->known) {
        shape = new Shape(shapeOf(small, landing.scale));
        if (!kept.shapes.insert(key, shape, seenCost + qsizetype(shape->blended.size() * sizeof(QPoint))))
            return false;
    }
    if (!stretched.blendsAtCornersOnly(*shape))
        return false;
    std::optional<QList<QRgb>> below = opaqueBelow(painter, *landing.target, landing.at, *shape,
                                                   [&](const QPoint& pixel) { return stretched.moved(pixel); });
    if (!below)
        return false;
    const ImageKey imageKey{key, landing.target->format(), std::move(*below)};
    const QImage* image = kept.images.object(imageKey);
    if (!image) {
        auto* made = new QImage(keptImage(small, landing.scale, imageKey.format, *shape, imageKey.below));
        if (!kept.images.insert(imageKey, made, made->sizeInBytes()))
            return false;
        image = made;
    }

    // In the device's own pixels, where the clip still holds.
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    const bool whole = painter.deviceTransform().type() == QTransform::TxNone;
    if (whole) {
        const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, false);
        stretched.paint(painter, landing.at, *image);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
    }
    painter.setWorldTransform(world);
    return whole;
}

} // namespace

bool paintKeptBox(QPainter& painter, const Box& box) {
    const std::optional<Landing> landing = box.radius > 0 ? landingOf(painter, box.rect) : std::nullopt;
    if (!landing)
        return false;
    // Painting happens on one thread, but a report may draw on images on another.
    thread_local KeptBoxes kept;
    if (landing->large)
        return paintStretched(painter, box, *landing, kept);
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
    std::optional<QList<QRgb>> below = opaqueBelow(painter, *landing->target, landing->at, *shape);
    if (!below)
        return false;
    const ImageKey imageKey{key, landing->target->format(), std::move(*below)};
    const QImage* image = kept.images.object(imageKey);
    if (!image) {
        auto* made = new QImage(keptImage(box, landing->scale, imageKey.format, *shape, imageKey.below));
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
