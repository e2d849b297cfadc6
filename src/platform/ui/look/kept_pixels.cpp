#include "platform/ui/look/kept_pixels.h"

#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/raster_target.h"

#include <QCache>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kavrel {

QColor opaqueOverPlainColour(QWidget& widget) {
    // Over one plain colour the widget paints that colour below itself and is opaque, so that a change of it paints
    // neither its containers nor the window that holds them.
    const QColor below = plainColourBelow(widget);
    if (below.isValid() != widget.testAttribute(Qt::WA_OpaquePaintEvent)) {
        widget.setAttribute(Qt::WA_OpaquePaintEvent, below.isValid());
        // What lies below its corners was not painted for this painting.
        if (!below.isValid() && widget.parentWidget())
            widget.parentWidget()->update(widget.geometry());
    }
    return below;
}

std::optional<QRect> keptPixelsPlace(const QPainter& painter, const QRect& rect) {
    const std::optional<QRect> pixels = wholeDevicePixels(painter, rect);
    if (!pixels || !plainRasterTarget(painter)->rect().contains(*pixels))
        return {};
    return pixels;
}

bool copyKeptPixels(QPainter& painter, const QRect& pixels, const QImage& kept) {
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    const bool copies = painter.deviceTransform().type() == QTransform::TxNone;
    if (copies)
        painter.drawImage(pixels.topLeft(), kept);
    painter.setWorldTransform(world);
    return copies;
}

QImage paintedOpaquePixels(const QPainter& painter, const QRect& pixels) {
    const QRegion clip = painter.paintEngine()->systemClip();
    if (!clip.isEmpty() && !(QRegion(pixels) - clip).isEmpty())
        return {};
    QImage painted = plainRasterTarget(painter)->copy(pixels);
    for (int y = 0; y < painted.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        if (!std::all_of(row, row + painted.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return {};
    }
    // Opaque pixels of either format are the same words.
    painted.reinterpretAsFormat(QImage::Format_RGB32);
    return painted;
}

size_t qHash(const KeptLookKey& look, size_t seed = 0) {
    return qHashMulti(seed, look.kind, look.pixels.x(), look.pixels.y(), look.pixels.width(), look.pixels.height(),
                      look.target.width(), look.target.height(), look.scale, look.format, look.device, look.hints,
                      look.below, quintptr(look.style), qHashRange(look.values.begin(), look.values.end()),
                      qHashRange(look.texts.begin(), look.texts.end()), look.font ? qHash(*look.font) : 0);
}

namespace {

constexpr qsizetype keptLooksBytes = 5 << 20; // 4 MB were the edits' and 1 MB the tool buttons'
constexpr qsizetype seenLookCost = 64;

/// Only noted until the look is painted a second time; a null image where its pixels could not be kept.
struct KeptLook {
    bool made = false;
    QImage pixels;
};

QCache<KeptLookKey, KeptLook>& keptLooks() {
    // Painting happens on one thread, but a report may draw on images on another.
    thread_local QCache<KeptLookKey, KeptLook> kept(keptLooksBytes);
    return kept;
}

} // namespace

std::optional<KeptLookKey> keptLookOn(const QPainter& painter, const QRect& rect, const QColor& below,
                                      const QStyle* style, KeptKind kind) {
    const std::optional<QRect> pixels = keptPixelsPlace(painter, rect);
    if (!pixels || below.alpha() != 255)
        return {};
    const QImage& target = *plainRasterTarget(painter);
    KeptLookKey look;
    look.kind = int(kind);
    look.pixels = *pixels;
    look.target = target.size();
    look.scale = int(painter.deviceTransform().m11());
    look.format = int(target.format());
    look.device = painter.device()->devType();
    look.hints = int(painter.renderHints());
    look.below = below.rgba();
    look.style = style;
    return look;
}

const QImage* keptLookPixels(const KeptLookKey& look) {
    const KeptLook* kept = keptLooks().object(look);
    return kept ? &kept->pixels : nullptr;
}

void noteKeptLook(const QPainter& painter, const KeptLookKey& look, bool whole) {
    const KeptLook* kept = keptLooks().object(look);
    if (kept && kept->made)
        return;
    if (!kept) {
        keptLooks().insert(look, new KeptLook, seenLookCost);
    } else if (whole) {
        QImage painted = paintedOpaquePixels(painter, look.pixels);
        const qsizetype cost = seenLookCost + painted.sizeInBytes();
        keptLooks().insert(look, new KeptLook{true, std::move(painted)}, cost);
    }
}

void paintKeptWidget(QWidget& widget, const QPaintEvent& event, KeptKind kind,
                     const std::function<bool(KeptLookKey&)>& look, const std::function<void()>& paint) {
    // Its containers paint the colour below all of the widget before it paints.
    const QColor below = plainColourBelow(widget);
    if (!below.isValid())
        return paint();
    std::optional<QPainter> painter(&widget);
    std::optional<KeptLookKey> key = keptLookOn(*painter, widget.rect(), below, widget.style(), kind);
    if (!key || !look(*key)) {
        painter.reset();
        return paint();
    }
    const QImage* kept = keptLookPixels(*key);
    if (kept && !kept->isNull() && copyKeptPixels(*painter, key->pixels, *kept))
        return;
    // A painter of its own paints the widget, as its own painting does; this one then reads what it left.
    painter.reset();
    paint();
    if (kept && !kept->isNull())
        return;
    painter.emplace(&widget);
    noteKeptLook(*painter, *key, (QRegion(widget.rect()) - event.region()).isEmpty());
}

} // namespace kavrel
