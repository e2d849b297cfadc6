#pragma once

#include "restaurant/orders/restaurant_order.h"

/// The commands that change an order's lines and totals: treats, discounts and surcharges.
namespace kavrel::restaurant {

/// Treats `quantity` units of the line at `index`, at most all of it: a line with units left keeps them and the
/// treated units become a line of their own, free of charge. False for a line that is free already.
bool treat(RestaurantOrder& order, int index, double quantity);

/// A discount of the whole order, as an amount or, with `asRate`, per cent; the other kind keeps its value.
void applyDiscount(RestaurantOrder& order, double value, bool asRate);

/// A surcharge line without a product: the amount, or with `asRate` that share of the lines' total, in kuruş.
/// Nothing for a value that is not above 0.
void addSurcharge(RestaurantOrder& order, double value, bool asRate, const QString& description);

} // namespace kavrel::restaurant
