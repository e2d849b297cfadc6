#pragma once

namespace kavrel {

/// A change of all the prices agreed with an account: by a rate in percent or by an amount, up or down, and the
/// decimals kept (0 keeps all).
struct PriceChange {
    bool byAmount = false;
    bool decrease = false;
    double rate = 0, amount = 0;
    int decimals = 0;
};

/// A price after the change. A price of nothing stays nothing; the decimals beyond those kept are cut, not rounded.
double changedPrice(double price, const PriceChange& change);

} // namespace kavrel
