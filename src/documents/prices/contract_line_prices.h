#pragma once

#include <array>

namespace kavrel {

/// What a stock contract's line comes to: its cost without and with VAT, and the sales price that its profit rate
/// gives, VAT included.
struct ContractLinePrices {
    double costWithoutVat = 0;
    double costWithVat = 0;
    double salesPrice = 0;
};

/// The price less each discount in turn, then the VAT and the profit on that.
ContractLinePrices contractLinePrices(double price, const std::array<double, 6>& discounts, double vat,
                                      double profitRate);

} // namespace kavrel
