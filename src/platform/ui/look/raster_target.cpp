#include "platform/ui/look/raster_target.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace kavrel {

const QImage* plainRasterTarget(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return nullptr;
    const QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto* target = static_cast<const QImage*>(device);
    if (target->format() != QImage::Format_ARGB32_Premultiplied && target->format() != QImage::Format_RGB32)
        return nullptr;
    return target;
}

std::optional<QRect> wholeDevicePixels(const QPainter& painter, const QRect& rect) {
    if (!plainRasterTarget(painter))
        return {};
    const QTransform& toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (toDevice.type() > QTransform::TxScale || toDevice.m22() != scale || (scale != 1 && scale != 2))
        return {};
    const QPointF corner = toDevice.map(QPointF(rect.topLeft()));
    const QRect pixels(corner.toPoint(), rect.size() * int(scale));
    if (QPointF(pixels.topLeft()) != corner)
        return {};
    return pixels;
}

} // namespace kavrel
