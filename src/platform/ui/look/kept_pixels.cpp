#include "platform/ui/look/kept_pixels.h"

#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/raster_target.h"

#include <QPaintEngine>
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

} // namespace kavrel
