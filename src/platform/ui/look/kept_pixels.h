#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

class QPainter;
class QWidget;

namespace kavrel {

// A widget over one plain colour that paints all its pixels can keep the pixels of a look that it paints again and
// again, and copy them from then on: an opaque image, copied without blending.

/// Keeps the widget opaque while one plain colour lies below it, and gives that colour; invalid where none does. Where
/// the answer turns, the container paints below the widget once more.
QColor opaqueOverPlainColour(QWidget& widget);

/// The device pixels of the widget's rectangle, where the painter draws on an image in memory by plain source-over and
/// moves by whole device pixels at a scale of 1 or 2, and the rectangle lies inside the image.
std::optional<QRect> keptPixelsPlace(const QPainter& painter, const QRect& rect);

/// Copies the kept pixels where the painter's clip lets them land; false where they cannot be copied so.
bool copyKeptPixels(QPainter& painter, const QRect& pixels, const QImage& kept);

/// The pixels that the painting left, where it painted all of them and they are all opaque; null elsewhere.
QImage paintedOpaquePixels(const QPainter& painter, const QRect& pixels);

} // namespace kavrel
