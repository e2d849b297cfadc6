#pragma once

#include <QPointF>
#include <QString>

class QFont;
class QPainter;

namespace kavrel {

// The font's digits differ in width, and Qt 6.4 cannot ask for its tabular ones. These give each digit
// the same room, so that the places of amounts and dates line up down a column.

/// Whether a text has only digits and the signs of numbers and dates.
bool isFigure(const QString& text);
double figureWidth(const QFont& font, const QString& figure);
/// With the painter's font and pen, from a point on the baseline.
void drawFigure(QPainter& painter, const QPointF& start, const QString& figure);

} // namespace kavrel
