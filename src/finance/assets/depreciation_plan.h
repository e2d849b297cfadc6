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

/// The quarters of the useful life, each charged a quarter of the price's yearly share (the price divided by four times
/// the useful life), rounded to the kuruş on its own: no row takes the kuruş that the others leave. The straight line
/// depreciates the purchase year whole, so its first row carries the quarters of that year up to the purchase and the
/// plan ends with the last quarter of the useful life's last year. The declining balance charges the same share in
/// each of four times the useful life's quarters from the purchase quarter on. The card's rate takes no part.
std::vector<PlannedQuarter> depreciationPlan(const DepreciationAsset& asset);

} // namespace kavrel
