#pragma once

#include <QPoint>
#include <QString>

#include <map>

/// The places to which boxes of the table map and of the product pages were dragged by hand. One set serves every
/// user and workstation of the restaurant.
namespace kavrel::restaurant {

/// By the box's name, such as XpnlACT17: its left and top in its page.
using BoxPlaces = std::map<QString, QPoint>;

BoxPlaces readBoxPlaces();
/// Keeps the box's place, each of left and top at least 1.
QPoint storeBoxPlace(const QString& box, QPoint place);
/// Every stored place goes; boxes then return to the order of their page.
void forgetBoxPlaces();

} // namespace kavrel::restaurant
