#include "documents/invoices/price_difference_rules.h"

#include "core/numbers/rounding.h"

#include <numeric>

namespace kavrel::price_differences {

Difference recalculate(Difference typed, Changed changed, double price, double quantity) {
    Difference result = typed;
    const auto percentOfUnit = [&] { return price == 0 || result.unit == 0 ? 0.0 : result.unit / price * 100; };
    switch (changed) {
    case Changed::Percent:
        result.unit = result.percent * price / 100;
        break;
    case Changed::Unit:
        result.percent = percentOfUnit();
        break;
    case Changed::Total:
        // Without a quantity there is no unit to carry the amount.
        result.unit = quantity == 0 ? 0 : result.total / quantity;
        result.percent = percentOfUnit();
        return result;
    }
    result.total = SimpleRoundTo(quantity * result.unit, -4);
    return result;
}

double contractNetPrice(double price, const std::array<double, 6>& discounts) {
    for (const double discount : discounts) {
        if (discount > 0)
            price *= 1 - discount / 100;
    }
    return price;
}

Difference overContract(double netPrice, double contractPrice, const std::array<double, 6>& discounts,
                        double quantity) {
    double contract = contractPrice;
    for (const double discount : discounts)
        contract *= 1 - discount / 100;
    // Without the noise of its discounts, a net price equal to the contract's is no difference: 120 less 3 % is
    // 116.4, not 116.39999999999999.
    contract = withoutBinaryNoise(contract);
    const double unit = netPrice - contract;
    return {.percent = netPrice == 0 ? 0 : 100 - contract / netPrice * 100, .unit = unit, .total = unit * quantity};
}

std::vector<double> shares(const std::vector<double>& netTotals, double amount) {
    std::vector<double> result(netTotals.size(), 0.0);
    const double sum = std::accumulate(netTotals.begin(), netTotals.end(), 0.0);
    if (sum == 0 || netTotals.empty())
        return result;
    // The rounding rest goes to the last line that has a share at all: a line left out keeps 0.
    size_t last = netTotals.size() - 1;
    while (last > 0 && netTotals[last] == 0)
        --last;
    double given = 0;
    for (size_t i = 0; i < netTotals.size(); ++i) {
        if (i == last)
            continue;
        result[i] = SimpleRoundTo(netTotals[i] / sum * amount);
        given += result[i];
    }
    result[last] = SimpleRoundTo(amount - given);
    return result;
}

double differencePerUnit(double lineShare, double quantity) { return quantity == 0 ? 0 : lineShare / quantity; }

Profit profitOver(double salesPrice, double cost) {
    const double factor = cost == 0 ? 0 : 100 / cost;
    return {salesPrice * factor - 100, salesPrice - cost};
}

} // namespace kavrel::price_differences
