#pragma once

namespace kavrel {

/// Shows, modally, the prices that a stock has had.
void showPriceHistory(int stockId);

} // namespace kavrel
