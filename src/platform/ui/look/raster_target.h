#pragma once

#include <QRect>

#include <optional>

class QImage;
class QPainter;

namespace kavrel {

/// The image in memory of 32-bit pixels that the painter draws on, by plain source-over at full opacity: there a kept
/// copy of drawn pixels can stand for the drawing. Null for any other device, composition or opacity.
const QImage* plainRasterTarget(const QPainter& painter);

/// The rectangle in the plain raster target's own pixels, where the painter moves by whole device pixels at a scale of
/// 1 or 2; none elsewhere. It may reach past the target.
std::optional<QRect> wholeDevicePixels(const QPainter& painter, const QRect& rect);

} // namespace kavrel
