#pragma once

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

/// Each line of the receipt carries the header's rates, an equal share of its stoppage, insurance and exchange fee,
/// and the pasture fund of its own total.
void spreadOverLines(const DataSet& header, DataSet& lines);

/// The insurance rate that gives the amount typed; a goods total of 0 leaves the rate as it is.
double insuranceRateOf(double insurance, double goodsTotal, double currentRate);

} // namespace kavrel::producer
