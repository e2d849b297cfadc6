#pragma once

#include <QString>

class QColor;
class QPainter;
class QRect;
class QWidget;

/// How the suite presents itself.
namespace kavrel {

/// The kind of build: "Release", "Debug".
QString buildInfo();
/// The commit that it was built from.
QString sourceHash();

/// The product's web page, from the setting [Program] WebAddress; empty when there is none.
QString productWebAddress();
void openProductWebPage();

/// The mark and the name, as high as `area` and from its left.
void paintProductLogo(QPainter& painter, const QRect& area, const QColor& tile, const QColor& letter,
                      const QColor& name);
/// The coloured panel with the logo, for the log-on window and the about box.
QWidget* makeProductPanel(const QString& subtitle);

} // namespace kavrel
