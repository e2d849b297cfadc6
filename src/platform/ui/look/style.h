#pragma once

#include <QColor>
#include <QRect>
#include <QStyle>

class QPainter;

namespace kavrel {

/// The sizes of what the user points at or touches; those of a touch screen are larger.
struct StyleSizes {
    int tick = 15;      ///< the side of a tick box and a radio button
    int scrollBar = 11; ///< the width of a scroll bar
    int slider = 32;    ///< the least length of its handle
    int row = 23;       ///< the least height of a row of a list or a grid
    int control = 0;    ///< the least height of an input box, a choice and a tool button
    int tickLine = 0;   ///< the least height of a tick box or a radio button with its caption
    int tabSpace = 24;  ///< the room beside the caption of a page's tab, both sides together
    int menuItem = 0;   ///< the least height of an item of a menu
};

/// The widget style of the theme. Painting in code is several times faster than a style sheet.
QStyle* createStyle(const StyleSizes& sizes = {});

/// The least height of a row of a list or a grid, asked of the style; 0 where the font decides. A style for touch
/// screens asks for more.
inline constexpr auto PM_RowHeight = QStyle::PixelMetric(QStyle::PM_CustomBase + 1);
/// The least height of an input box, asked of the style, so that its label keeps to its middle; 0 for the theme's.
inline constexpr auto PM_ControlHeight = QStyle::PixelMetric(QStyle::PM_CustomBase + 2);

/// A rounded box; an invalid colour leaves that part out.
void paintBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& border = {}, int radius = 4);

/// A tick box of the side `size` in the middle of `rect`; 0 is the theme's own size.
void paintCheckBox(QPainter& painter, const QRect& rect, Qt::CheckState state, bool enabled = true, int size = 0);

/// A themed icon in the middle of `rect`.
void paintIcon(QPainter& painter, const QRect& rect, const QString& name, const QColor& color, int size = 14);

} // namespace kavrel
