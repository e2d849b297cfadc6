#include "platform/ui/look/kept_boxes.h"
#include "platform/ui/look/theme.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

namespace kavrel {
namespace {

/// What lies below a box: one colour, with a pattern in `marked`, or else a pattern whose every pixel differs from its
/// neighbours, so that a corner that is blended otherwise shows.
QImage background(QSize logical, qreal scale, QImage::Format format, std::optional<QColor> plain, QRect marked) {
    QImage image(logical * scale, format);
    image.setDevicePixelRatio(scale);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool patterned = !plain || marked.contains(QPoint(x, y) / scale);
            line[x] = patterned ? qRgb((x * 37 + y * 11) % 256, (x * 13 + y * 71) % 256, (x * y + 5 * x) % 256)
                                : plain->rgba();
        }
    }
    return image;
}

QString differences(const QImage& got, const QImage& wanted) {
    int count = 0;
    QPoint first;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            if (got.pixel(x, y) != wanted.pixel(x, y) && count++ == 0)
                first = {x, y};
        }
    }
    return QString("%1 pixels differ, the first at %2,%3").arg(count).arg(first.x()).arg(first.y());
}

enum class Clip { None, Rectangle, Region };

struct Placement {
    const char* name;
    QSize device;    ///< logical size of the image
    QPoint shift;    ///< the painter's translation
    QPoint position; ///< of the box, in the painter's coordinates
    Clip clip = Clip::None;
    bool inside = true; ///< not at the edge of the image, where drawing traces the box otherwise
};

/// One box painted on one image.
struct Painting {
    Box box;
    qreal scale;
    QImage::Format format;
    Placement place;
    std::optional<QColor> below; ///< none: a pattern

    QString name() const {
        return QString("box %1x%2 radius %3 colours %4 %5, scale %6, format %7, %8, clip %9, below %10")
            .arg(box.rect.width())
            .arg(box.rect.height())
            .arg(box.radius)
            .arg(box.fill.name(QColor::HexArgb), box.border.name(QColor::HexArgb))
            .arg(scale)
            .arg(int(format))
            .arg(place.name)
            .arg(int(place.clip))
            .arg(below ? below->name() : "a pattern");
    }

    Box moved() const { return {box.rect.translated(place.position), box.fill, box.border, box.radius}; }

    QImage background() const {
        const QRect onImage = moved().rect.translated(place.shift);
        // Below the middle of the box the pattern is covered, and the box may still be copied.
        const bool large = box.rect.width() >= 20 && box.rect.height() >= 20;
        const QRect middle = below == theme::surface && large ? QRect(onImage.center(), QSize(3, 2)) : QRect();
        return kavrel::background(place.device.expandedTo(QSize(onImage.right() + 7, onImage.bottom() + 7)), scale,
                                  format, below, middle);
    }

    QImage paint(QImage image, const std::function<void(QPainter&, const Box&)>& paintBox) const {
        const Box moved = this->moved();
        QPainter painter(&image);
        painter.translate(place.shift);
        // A painter left smooth and antialiased by what it painted before.
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing, place.clip == Clip::Region);
        if (place.clip == Clip::Rectangle)
            painter.setClipRect(moved.rect.adjusted(0, 0, -moved.rect.width() / 2, 0));
        if (place.clip == Clip::Region)
            painter.setClipRegion(QRegion(moved.rect) - QRect(moved.rect.center(), QSize(3, 2)));
        paintBox(painter, moved);
        return image;
    }
};

TEST(KeptBoxes, GiveThePixelsOfDrawing) {
    const QColor translucentFill(0, 120, 215, 100), translucentBorder(10, 10, 10, 160);
    const std::vector<Box> boxes = {
        {{0, 0, 186, 26}, theme::surface, theme::border, 4},
        {{0, 0, 186, 26}, theme::subtle, theme::line, 4},
        {{0, 0, 186, 26}, theme::surface, theme::accent, 4},
        {{0, 0, 51, 27}, theme::window, theme::border, 4},
        {{0, 0, 600, 30}, theme::selection, {}, 3},
        {{0, 0, 97, 31}, {}, theme::selection, 3},
        {{0, 0, 15, 15}, theme::accent, theme::accent, 15},
        {{0, 0, 7, 7}, theme::surface, {}, 15},
        {{0, 0, 9, 5}, theme::surface, theme::disabled, 2},
        {{0, 0, 40, 20}, translucentFill, translucentBorder, 6},
        {{0, 0, 40, 20}, theme::surface, translucentBorder, 6},
        {{0, 0, 3, 3}, theme::accent, theme::border, 4},
        // As large as panels and grids: their corners are kept, and their sides stretched.
        {{0, 0, 700, 300}, {}, theme::border, 2},
        {{0, 0, 520, 260}, theme::surface, theme::line, 4},
        {{0, 0, 1100, 130}, theme::window, {}, 6},
        {{0, 0, 640, 220}, translucentFill, theme::border, 4},
    };
    const std::vector<Placement> placements = {
        {"at the edge", {0, 0}, {0, 0}, {0, 0}, Clip::None, false},
        {"near the corner", {0, 0}, {0, 0}, {2, 2}},
        {"near the corner", {0, 0}, {0, 0}, {2, 2}, Clip::Rectangle},
        {"near the corner", {0, 0}, {0, 0}, {2, 2}, Clip::Region},
        {"moved by the painter", {0, 0}, {-290, -170}, {293, 175}},
        {"moved by the painter", {0, 0}, {-290, -170}, {293, 175}, Clip::Region},
        {"far inside a window", {340, 130}, {331, 117}, {0, 0}},
    };
    std::vector<Painting> paintings;
    for (const Box& box : boxes)
        for (const qreal scale : {1.0, 2.0})
            for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
                for (const Placement& place : placements)
                    for (const auto below : {std::optional(theme::window), std::optional(theme::surface),
                                             std::optional(QColor(40, 44, 52)), std::optional<QColor>()})
                        paintings.push_back({box, scale, format, place, below});

    for (const Painting& painting : paintings) {
        const QImage below = painting.background();
        const QImage drawn = painting.paint(below, drawBox);
        bool kept = false;
        for (int time = 1; time <= 3; ++time) {
            const QImage copied = painting.paint(below, [&](QPainter& painter, const Box& box) {
                kept = paintKeptBox(painter, box);
                if (!kept)
                    drawBox(painter, box);
            });
            ASSERT_TRUE(copied == drawn) << qPrintable(
                QString("%1, painting %2: %3").arg(painting.name()).arg(time).arg(differences(copied, drawn)));
        }
        // Over a pattern too, whose every pixel below the corners is kept with the image.
        const bool opaque = painting.box.fill.alpha() == 255 && painting.box.border.alpha() == 255;
        if (opaque && painting.box.rect.width() >= 4 && painting.place.inside)
            EXPECT_TRUE(kept) << qPrintable(painting.name()) << ": the third painting of the same box is a copy";
    }
}

TEST(KeptBoxes, LeaveOutWhatTheSystemClipLeavesOut) {
    // A frame around an opaque child, as a grid's around its viewport: the child is left out of the frame's painting
    // and painted afterwards, so below the frame's inner corners lies whatever the window held before, here nothing.
    for (const Box& box : {Box{{10, 8, 180, 40}, {}, theme::border, 2}, Box{{10, 8, 900, 400}, {}, theme::border, 2}}) {
        for (const qreal scale : {1.0, 2.0}) {
            const QRect child = box.rect.adjusted(1, 1, -1, -1);
            const auto paint = [&](bool& kept, bool keeping) {
                QImage image((box.rect.size() + QSize(20, 16)) * scale, QImage::Format_RGB32);
                image.setDevicePixelRatio(scale);
                image.fill(theme::window);
                for (int y = int(child.top() * scale); y < int((child.bottom() + 1) * scale); ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + int(child.left() * scale),
                                int(child.width() * scale), 0);
                image.paintEngine()->setSystemClip(
                    QTransform::fromScale(scale, scale).map(QRegion(image.rect()) - child));
                QPainter painter(&image);
                kept = keeping && paintKeptBox(painter, box);
                if (!kept)
                    drawBox(painter, box);
                painter.end();
                image.paintEngine()->setSystemClip({});
                return image;
            };
            bool kept = false;
            const QImage drawn = paint(kept, false);
            for (int time = 1; time <= 3; ++time) {
                const QImage copied = paint(kept, true);
                ASSERT_TRUE(copied == drawn) << box.rect.width() << " at scale " << scale << ", painting " << time
                                             << ": " << qPrintable(differences(copied, drawn));
            }
            EXPECT_TRUE(kept) << box.rect.width() << " at scale " << scale;
        }
    }

    // Inside the system clip, a pixel below that is not opaque still leaves the box to drawing.
    const Box box{{10, 8, 180, 40}, {}, theme::border, 2};
    bool kept = true;
    for (int time = 1; time <= 3; ++time) {
        QImage image(220, 70, QImage::Format_ARGB32_Premultiplied);
        image.fill(theme::window);
        image.setPixel(box.rect.topLeft() + QPoint(1, 1), 0);
        image.paintEngine()->setSystemClip(QRegion(image.rect()));
        QPainter painter(&image);
        kept = paintKeptBox(painter, box);
    }
    EXPECT_FALSE(kept);
}

TEST(KeptBoxes, AreDrawnWhereACopyCouldDiffer) {
    const Box box{{4, 4, 60, 24}, theme::surface, theme::border, 4};
    const auto paintsKept = [&](QPaintDevice& device, const std::function<void(QPainter&)>& prepare) {
        bool kept = false;
        for (int time = 1; time <= 2; ++time) {
            QPainter painter(&device);
            prepare(painter);
            kept = paintKeptBox(painter, box);
        }
        return kept;
    };
    const auto image = [](qreal scale, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
        QImage made(QSize(300, 120) * scale, format);
        made.setDevicePixelRatio(scale);
        made.fill(Qt::white);
        return made;
    };
    QImage plain = image(1);
    EXPECT_TRUE(paintsKept(plain, [](QPainter&) {}));

    const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> changes = {
        {"a move by part of a pixel", [](QPainter& painter) { painter.translate(0.5, 0); }},
        {"a turn", [](QPainter& painter) { painter.rotate(1); }},
        {"a scale of one and a half", [](QPainter& painter) { painter.scale(1.5, 1.5); }},
        {"a scale of three", [](QPainter& painter) { painter.scale(3, 3); }},
        {"a box past the device", [](QPainter& painter) { painter.translate(250, 0); }},
        {"half opacity", [](QPainter& painter) { painter.setOpacity(0.5); }},
        {"another composition",
         [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    for (const auto& [change, prepare] : changes) {
        QImage changed = image(1);
        EXPECT_FALSE(paintsKept(changed, prepare)) << change;
    }
    QImage fractional = image(1.25), straight = image(1, QImage::Format_ARGB32), small = image(1, QImage::Format_RGB16);
    QPicture recorded;
    for (auto [device, name] :
         std::vector<std::pair<QPaintDevice*, const char*>>{{&fractional, "a device scale of 1.25"},
                                                            {&straight, "colours not premultiplied"},
                                                            {&small, "16-bit pixels"},
                                                            {&recorded, "a picture"}})
        EXPECT_FALSE(paintsKept(*device, [](QPainter&) {})) << name;
}

} // namespace
} // namespace kavrel
