#include "production/subcontracting/by_products.h"

namespace kavrel::production {
namespace {

double safeDivide(double dividend, double divisor) { return dividend == 0 || divisor == 0 ? 0 : dividend / divisor; }

} // namespace

ByProductEntry byProductEntry(double lineQuantity, double linePrice, double lineCurrencyPrice, double topQuantity,
                              double perTop, double costPercent) {
    // The price is per unit of the by-product: the share of the input's price spread over what a top quantity gives.
    // The currency price keeps the same rule; the two agree with the stock price whatever the top quantity.
    return {.quantity = safeDivide(lineQuantity * perTop, topQuantity),
            .price = safeDivide(linePrice * costPercent / 100, perTop) * topQuantity,
            .currencyPrice = safeDivide(lineCurrencyPrice * costPercent / 100, perTop) * topQuantity};
}

} // namespace kavrel::production
