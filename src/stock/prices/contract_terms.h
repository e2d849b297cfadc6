#pragma once

#include "platform/ui/layout.h"

#include <vector>

namespace kavrel {

/// The columns of what an account and a stock have agreed, after the two cards: the account's code of the stock,
/// the validity, the price or price type, discounts, delivery, package, payment terms and free codes. The stock card
/// and the account card show them alike.
std::vector<Column> contractTermColumns();

} // namespace kavrel
