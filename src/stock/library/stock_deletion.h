#pragma once

namespace kavrel {

/// Deletes what hangs on a stock card besides the rows of its pages: its grades' prices, serial numbers, recipes,
/// matrix values, the places where it is another stock's alternative, and the variant row that made it.
/// Runs in the caller's transaction, before the card itself goes.
void deleteStockDependents(int companyId, int stockId);

} // namespace kavrel
