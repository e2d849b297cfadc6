#pragma once

#include <QDate>
#include <vector>

/// The depreciation plan of a fixed asset: what each calendar quarter of its useful life is charged.
namespace kavrel {

/// The depreciation methods of a card, `FIXTURETYPE`.
enum class DepreciationMethod { StraightLine = 117, DecliningBalance = 118 };

struct DepreciationAsset {
    int method = 0;   ///< a `DepreciationMethod`; any other gives no plan
    QDate purchased;  ///< `PURDATE`
    double price = 0; ///< `PURPRICE`
    int years = 0;    ///< `ENDYEAR`, the useful life
};

/// One row of `FIXTURECALC`.
struct PlannedQuarter {
    int itemNo;
    int year;
    int quarter;
    double amount; ///< to the kuruş
};

/// 1 for January to March, up to 4 for October to December.
int quarterOf(const QDate& date);

/// The quarters from the purchase quarter to the last one of the useful life. The purchase year is depreciated whole,
/// so its first row carries the quarters of that year up to the purchase. The straight line charges each year the price
/// divided by the useful life; the declining balance charges the value that remains times twice that rate, at most
/// half, and the last year what is left. A year is spread evenly over its quarters, and the rows add up to the price.
std::vector<PlannedQuarter> depreciationPlan(const DepreciationAsset& asset);

} // namespace kavrel
