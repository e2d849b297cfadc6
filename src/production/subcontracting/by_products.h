#pragma once

/// What a line bought as the input of a production tree brings into stock of one of the tree's other products.
namespace kavrel::production {

struct ByProductEntry {
    double quantity = 0, price = 0, currencyPrice = 0;
    double total() const { return price * quantity; }
    double currencyTotal() const { return currencyPrice * quantity; }
};

/// `perTop` of the by-product come with each `topQuantity` of the input, and carry `costPercent` of its price.
/// A quotient whose dividend or divisor is 0 is 0.
ByProductEntry byProductEntry(double lineQuantity, double linePrice, double lineCurrencyPrice, double topQuantity,
                              double perTop, double costPercent);

} // namespace kavrel::production
