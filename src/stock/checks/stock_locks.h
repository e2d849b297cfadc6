#pragma once

#include <set>

namespace kavrel {

/// Makes other workstations that move these stocks wait until the open transaction ends. One statement, which locks
/// in a fixed order, so documents that list the same stocks differently cannot deadlock. Nothing outside a transaction.
void lockStocks(const std::set<int>& stockIds);

} // namespace kavrel
