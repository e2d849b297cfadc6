#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QStyle;

namespace kavrel {

/// The widget style of the theme. Painting in code is several times faster than a style sheet.
QStyle* createStyle();

/// A rounded box; an invalid colour leaves that part out.
void paintBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& border = {}, int radius = 4);

/// A tick box in the middle of `rect`.
void paintCheckBox(QPainter& painter, const QRect& rect, Qt::CheckState state, bool enabled = true);

/// A themed icon in the middle of `rect`.
void paintIcon(QPainter& painter, const QRect& rect, const QString& name, const QColor& color, int size = 14);

} // namespace kavrel
