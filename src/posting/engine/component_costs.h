#pragma once

#include <QDateTime>

#include <optional>

namespace kavrel {

struct CostedLine;

/// The price of the stock's latest entry by purchase, entry slip or production in this period; 0 without one.
double lastPurchasePrice(int stockId);

/// The unit cost of a component that a line uses up, by the method of the parameter MALIYETTIPI_306; nothing for a
/// method that is no cost. `inserted` is when its document was entered.
std::optional<double> componentCost(const CostedLine& component, const QDateTime& inserted);

} // namespace kavrel
