#pragma once

#include <QImage>

class QFont;
class QPainter;
class QPointF;

namespace kavrel {

struct TextLine;

// Drawing a text blends each of its glyphs into what lies below, which costs several times as much as copying the
// pixels that come of it. A text drawn again in the same colour, over the same plain colour, at the same fraction
// of a pixel and scale comes out as the same pixels. So from its second drawing on, these are drawn once onto an
// image and kept, and then copied.

/// Draws the line's glyphs from its top left point with the painter's pen from a kept image and returns true; or
/// draws nothing and returns false where a copy could differ from drawing: another transformation than a move by
/// whole pixels at a scale of 1 or 2, a point that is not on a 256th of a pixel, another composition or opacity, a
/// pen that is not a plain colour, a device that is not an image in memory of 32-bit pixels, what lies below the
/// glyphs is not one opaque colour, or glyphs that reach beyond their bounds. The first drawing of each only notes it.
bool paintKeptGlyphs(QPainter& painter, const QPointF& top, const TextLine& line);

/// A number that tells a laid out line from every other one, for as long as the program runs.
quint64 newLineId();

/// Whether text drawn into an image of the format comes out as on a widget, which draws it through the window.
/// Where the window smooths glyphs by the colours of its subpixels and images in grey, it does not.
bool imagesShowTextAsWidgets(const QFont& font, qreal ratio, QImage::Format format);

} // namespace kavrel
