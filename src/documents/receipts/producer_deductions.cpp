#include "documents/receipts/producer_deductions.h"

#include "core/numbers/rounding.h"

namespace kavrel::producer {
namespace {

constexpr int CutToKurus = 2;

double rounded(double amount) { return MyRound(amount, RoundToKurus); }
double cut(double amount) { return MyRound(amount, CutToKurus); }

} // namespace

Deductions deductionsOf(double goodsTotal, double quantity, const Rates& rates) {
    Deductions deductions;
    deductions.stoppage = rounded(goodsTotal * rates.stoppage / 100);
    deductions.insurance = cut(goodsTotal * rates.insurance / 100);
    deductions.exchange = cut((goodsTotal - deductions.stoppage - deductions.insurance) * rates.exchange / 100);
    deductions.pastureFund = rounded(goodsTotal * rates.pastureFund / 100);
    deductions.fund = cut(goodsTotal * rates.fund / 100);
    deductions.service = rates.service * quantity;
    return deductions;
}

double Deductions::total() const { return rounded(stoppage + insurance + exchange + pastureFund + fund + service); }

double insuranceRateOf(double insurance, double goodsTotal, double currentRate) {
    return goodsTotal == 0 ? currentRate : insurance / goodsTotal * 100;
}

} // namespace kavrel::producer
