#pragma once

#include "restaurant/orders/restaurant_order.h"

#include <vector>

/// The options that a waiter adds to a product line ("acılı", "az pişmiş"), each an option line of its own.
namespace kavrel::restaurant {

struct LineOption {
    QString text;
    double price = 0;
};

/// The options of the company for a product: those of its group or of no group, and, where any option names the
/// first three characters of the product's code, only those. Numeric codes come first, in their order.
std::vector<LineOption> optionsFor(const QString& stockNo, const QString& groupCode);

/// Attaches the options to the line at `index`, after its other options. A line that grew since its last save is
/// split first, so that the options go with the units added.
void addOptions(RestaurantOrder& order, int index, const std::vector<LineOption>& options);

} // namespace kavrel::restaurant
