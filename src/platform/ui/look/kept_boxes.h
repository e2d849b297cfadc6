#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace kavrel {

/// A rounded box of the theme: an invalid colour leaves that part out.
struct Box {
    QRect rect;
    QColor fill, border;
    int radius = 4;
};

/// Draws the box with the painter: antialiased, the border on the pixels just inside the rectangle.
void drawBox(QPainter& painter, const Box& box);

// Tracing a rounded border costs far more than copying its pixels, and the edits and buttons of a screen paint the
// same few boxes again and again. So a box that is painted a second time with the same size, colours and scale, over
// the same opaque colours where it blends with what lies below, is drawn once onto an image and kept, and then
// copied. A box as large as a panel keeps a small box with its corners, whose sides are stretched. The copy gives the
// pixels of drawBox.

/// Paints the box from its kept image and returns true; or paints nothing and returns false where a copy could
/// differ from drawing: another transformation than a move by whole pixels and a scale of 1 or 2, another
/// composition or opacity, a device that is not an image in memory of 32-bit pixels, a box that reaches past it, a
/// large box of a translucent colour, or what lies below the box's rounded corners is not opaque where the painting
/// may change it (inside the device's system clip).
bool paintKeptBox(QPainter& painter, const Box& box);

} // namespace kavrel
