#pragma once

class QImage;
class QPainter;

namespace kavrel {

/// The image in memory of 32-bit pixels that the painter draws on, by plain source-over at full opacity: there a kept
/// copy of drawn pixels can stand for the drawing. Null for any other device, composition or opacity.
const QImage* plainRasterTarget(const QPainter& painter);

} // namespace kavrel
