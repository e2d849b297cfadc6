#pragma once

#include <vector>

/// What the law withholds from a farmer who keeps no books, on a producer receipt. Amounts are in local money.
namespace kavrel {
class DataSet;
}

namespace kavrel::producer {

struct Rates {
    double stoppage = 0, insurance = 0, exchange = 0, fund = 0, pastureFund = 0;
    double service = 0; ///< an amount per unit of quantity, not a percentage
};

struct Deductions {
    double stoppage = 0, insurance = 0, exchange = 0, pastureFund = 0, fund = 0, service = 0;
    /// The header keeps it in a column of its own, at the kuruş as its parts are.
    double total() const;
};

/// The stoppage and the pasture fund round to the kuruş; the insurance, the exchange fee and the fund are cut to it.
/// The exchange fee is taken of what the stoppage and the insurance leave.
Deductions deductionsOf(double goodsTotal, double quantity, const Rates& rates);

/// Shares of `amount` in proportion to the weights, at the kuruş, that add up to the amount rounded to the kuruş: each
/// share is cut to the kuruş, and the kuruşes that the cutting leaves go one each to the shares that lost most, the
/// later first where they lost alike. So no share is a kuruş or more from its exact part. Weights that add up to
/// nothing share alike.
std::vector<double> sharesAtTheKurus(double amount, const std::vector<double>& weights);

/// Each line of the receipt carries the header's rates, an equal share of its stoppage, insurance and exchange fee,
/// and a share of its pasture fund by the line's total. The shares are kept at the kuruş and add up to the header's
/// amounts, so that what an e-producer receipt declares of each is what the farmer was paid less.
void spreadOverLines(const DataSet& header, DataSet& lines);

/// The insurance rate that gives the amount typed; a goods total of 0 leaves the rate as it is.
double insuranceRateOf(double insurance, double goodsTotal, double currentRate);

} // namespace kavrel::producer
