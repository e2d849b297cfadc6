#include "documents/prices/contract_line_prices.h"

#include "core/numbers/rounding.h"

namespace kavrel {

ContractLinePrices contractLinePrices(double price, const std::array<double, 6>& discounts, double vat,
                                      double profitRate) {
    double net = price;
    for (const double discount : discounts)
        net -= net * discount / 100;
    // The cost is rounded to the kuruş; the sales price is cut before its VAT, and then left as it comes.
    const double beforeVat = MyRound(net * profitRate / 100 + net, "");
    return {.costWithoutVat = MyRound(net, RoundToKurus),
            .costWithVat = MyRound(net * vat / 100 + net, RoundToKurus),
            .salesPrice = beforeVat * vat / 100 + beforeVat};
}

} // namespace kavrel
