#pragma once

namespace kavrel {

/// The price of the stock's latest entry by purchase, entry slip or production in this period; 0 without one.
double lastPurchasePrice(int stockId);

} // namespace kavrel
