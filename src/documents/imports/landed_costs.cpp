#include "documents/imports/landed_costs.h"

namespace kavrel::imports {

std::optional<LandedCost> landedCostOf(double currencyTotal, double costs, double vat, double rate) {
    if (rate <= 0)
        return {};
    return LandedCost{.withVat = currencyTotal + costs / rate, .withoutVat = currencyTotal + (costs - vat) / rate};
}

} // namespace kavrel::imports
