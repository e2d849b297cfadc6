#pragma once

#include <QString>

namespace kavrel {

enum PriceTypeKind { SalesPriceType = 1700, PurchasePriceType = 1701 };

/// The company's price types, with `BARRED` 1 for those that the user may not see.
QString priceTypesSql(bool ordered = true);

/// Gives every stock a price of 0 for each type of its company that it lacks.
void fillMissingPrices();

} // namespace kavrel
