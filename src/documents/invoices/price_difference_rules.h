#pragma once

#include <array>
#include <vector>

/// The arithmetic of price differences: what a purchase line costs above its contract, and how a price-difference
/// invoice or a free-goods line lowers what the goods have cost. Amounts are in local money.
namespace kavrel::price_differences {

/// The three price-difference columns of a line: "FF %", "FF Fiyat" and "FF Tutar".
struct Difference {
    double percent = 0;
    double unit = 0;
    double total = 0;
};

/// The column that the user has changed; the other two follow it.
enum class Changed { Percent, Unit, Total };

Difference recalculate(Difference typed, Changed changed, double price, double quantity);

/// A contract's price reduced by each of its discounts that is above 0, one after the other.
double contractNetPrice(double price, const std::array<double, 6>& discounts);

/// What a purchase line's net price lies above its contract's price after all six discounts: per unit, for the
/// quantity, and as a share of the net price. Negative where the contract is dearer.
Difference overContract(double netPrice, double contractPrice, const std::array<double, 6>& discounts, double quantity);

/// The shares of `amount` for lines of these net totals, in proportion; the last with a share takes up the rounding so
/// that the kuruş add up. Lines of zero get 0.
std::vector<double> shares(const std::vector<double>& netTotals, double amount);

/// What one unit of a line carries of `lineShare`, the amount given to the whole line; a unit's cost is lowered by
/// this, never by the whole share.
double differencePerUnit(double lineShare, double quantity);

/// Profit of a sales price over a cost: the percentage and the amount. A cost of 0 counts as −100 %.
struct Profit {
    double percent = 0;
    double amount = 0;
};
Profit profitOver(double salesPrice, double cost);

} // namespace kavrel::price_differences
