#pragma once

#include <QColor>
#include <QString>

class QApplication;
class QIcon;

class QPainter;

namespace kavrel {

/// The colours and measures of the one look that all programs share.
namespace theme {
inline constexpr QColor window{0xf5, 0xf6, 0xf8};
inline constexpr QColor surface{0xff, 0xff, 0xff};
inline constexpr QColor subtle{0xf9, 0xfa, 0xfb};
inline constexpr QColor hover{0xe9, 0xec, 0xf1};
inline constexpr QColor line{0xe4, 0xe7, 0xec};
inline constexpr QColor border{0xcd, 0xd3, 0xdc};
inline constexpr QColor text{0x1c, 0x24, 0x33};
inline constexpr QColor muted{0x55, 0x60, 0x72};
inline constexpr QColor disabled{0xa0, 0xa8, 0xb5};
inline constexpr QColor accent{0x1f, 0x62, 0xd0};
inline constexpr QColor selection{0xdf, 0xea, 0xfc};
inline constexpr QColor danger{0xc6, 0x2f, 0x2f};
inline constexpr QColor warning{0xb8, 0x6e, 0x00};
inline constexpr QColor success{0x1d, 0x80, 0x48};

inline constexpr int spacing = 8;
inline constexpr int controlHeight = 26;
inline constexpr int iconSize = 16;
inline constexpr int radius = 4;
} // namespace theme

void applyTheme(QApplication& application);

/// The line icon look/icons/NAME.svg in a colour. An unknown name is logged as a warning.
QIcon themeIcon(const QString& name, const QColor& color = theme::muted);
/// Paints the icon in `rect` as `themeIcon(name, color).paint(&painter, rect)` does, from the pictures that earlier
/// paintings of the same name, colour and size kept.
void paintThemeIcon(QPainter& painter, const QRect& rect, const QString& name, const QColor& color);

/// Colours are stored as numbers: red + 256 * green + 65536 * blue. System colours give an invalid one.
QColor colorFromNumber(qint64 number);
int colorToNumber(const QColor& color);

} // namespace kavrel
