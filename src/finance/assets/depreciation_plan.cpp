#include "finance/assets/depreciation_plan.h"

#include <algorithm>
#include <cmath>

namespace kavrel {
namespace {

using Kurus = long long;

Kurus toKurus(double amount) { return std::llround(amount * 100); }

/// What each year of the useful life is charged.
std::vector<Kurus> yearlyAmounts(const DepreciationAsset& asset, Kurus price) {
    std::vector<Kurus> years;
    Kurus remaining = price;
    const double decliningRate = std::min(2.0 / asset.years, 0.5);
    for (int year = 1; year <= asset.years; ++year) {
        Kurus amount = 0;
        if (year == asset.years)
            amount = remaining;
        else if (asset.method == int(DepreciationMethod::StraightLine))
            amount = std::llround(double(price) * year / asset.years) - (price - remaining);
        else
            amount = std::llround(double(remaining) * decliningRate);
        years.push_back(amount);
        remaining -= amount;
    }
    return years;
}

/// Where the row of this number lies: the purchase year holds the first 5 - q rows.
std::pair<int, int> placeOf(int itemNo, int firstYear, int firstQuarter) {
    if (itemNo <= 5 - firstQuarter)
        return {firstYear, firstQuarter + itemNo - 1};
    const int later = itemNo - (5 - firstQuarter);
    return {firstYear + (later + 3) / 4, (later - 1) % 4 + 1};
}

} // namespace

int quarterOf(const QDate& date) { return (date.month() - 1) / 3 + 1; }

std::vector<PlannedQuarter> depreciationPlan(const DepreciationAsset& asset) {
    const bool known = asset.method == int(DepreciationMethod::StraightLine) ||
                       asset.method == int(DepreciationMethod::DecliningBalance);
    if (!known || asset.years <= 0 || !asset.purchased.isValid())
        return {};
    const int firstQuarter = quarterOf(asset.purchased), firstYear = asset.purchased.year();
    const auto years = yearlyAmounts(asset, toKurus(asset.price));

    // Each quarter of the calendar from the first of the purchase year, then the rows that gather them.
    std::vector<Kurus> quarters;
    for (const Kurus year : years) {
        Kurus before = 0;
        for (int quarter = 1; quarter <= 4; ++quarter) {
            const Kurus upToHere = std::llround(double(year) * quarter / 4);
            quarters.push_back(upToHere - before);
            before = upToHere;
        }
    }
    std::vector<PlannedQuarter> plan;
    Kurus first = 0;
    for (int quarter = 0; quarter < firstQuarter; ++quarter)
        first += quarters[quarter];
    const int rows = int(quarters.size()) - firstQuarter + 1;
    for (int itemNo = 1; itemNo <= rows; ++itemNo) {
        const Kurus amount = itemNo == 1 ? first : quarters[firstQuarter + itemNo - 2];
        const auto [year, quarter] = placeOf(itemNo, firstYear, firstQuarter);
        plan.push_back({itemNo, year, quarter, double(amount) / 100});
    }
    return plan;
}

} // namespace kavrel
