#include "finance/assets/depreciation_plan.h"

#include "core/numbers/rounding.h"

namespace kavrel {
namespace {

/// Where the row of this number lies: the purchase year holds the first 5 - q rows, every later year four.
std::pair<int, int> placeOf(int itemNo, int firstYear, int firstQuarter) {
    if (itemNo <= 5 - firstQuarter)
        return {firstYear, firstQuarter + itemNo - 1};
    const int later = itemNo - (5 - firstQuarter);
    return {firstYear + (later + 3) / 4, (later - 1) % 4 + 1};
}

} // namespace

int quarterOf(const QDate& date) { return (date.month() - 1) / 3 + 1; }

std::vector<PlannedQuarter> depreciationPlan(const DepreciationAsset& asset) {
    const bool straightLine = asset.method == int(DepreciationMethod::StraightLine);
    if ((!straightLine && asset.method != int(DepreciationMethod::DecliningBalance)) || asset.years <= 0 ||
        !asset.purchased.isValid())
        return {};
    const int firstQuarter = quarterOf(asset.purchased), firstYear = asset.purchased.year();
    const double quarterly = asset.price / (4.0 * asset.years);
    // The straight line charges the purchase year whole: its first row gathers the quarters up to the purchase.
    const int rows = straightLine ? 4 * asset.years - firstQuarter + 1 : 4 * asset.years;
    std::vector<PlannedQuarter> plan;
    plan.reserve(rows);
    for (int itemNo = 1; itemNo <= rows; ++itemNo) {
        const double amount = straightLine && itemNo == 1 ? firstQuarter * quarterly : quarterly;
        const auto [year, quarter] = placeOf(itemNo, firstYear, firstQuarter);
        plan.push_back({itemNo, year, quarter, SimpleRoundTo(amount, -2)});
    }
    return plan;
}

} // namespace kavrel
