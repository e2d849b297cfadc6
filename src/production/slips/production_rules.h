#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace kavrel {
class DataSet;
class Value;
struct TRootRecord;
} // namespace kavrel

namespace kavrel::production {

/// The loss that a percentage of a quantity makes, and the percentage that a loss is of it. A quantity of 0 has no
/// percentage: it gives 0 rather than a division by zero.
double lossOf(double quantity, double percent);
double percentOf(double quantity, double loss);

/// The loss that is booked for a quantity: none when it exceeds the quantity, or when the quantity is negative.
double bookedLoss(double quantity, double loss);

/// A component's quantity for the produced quantity, from a recipe that gives `perRecipe` for `recipeQuantity` of the
/// product; a recipe quantity of 0 or less counts as 1.
double componentQuantity(double perRecipe, double produced, double recipeQuantity);

/// The price type of the slip's components under no cost method: its document type's, else the kind's.
int componentPriceType(const DataSet& header);

/// The rate of a currency on a day, as the caller reads it: the screen asks for a missing one, the save refuses.
using RateOfDay = std::function<double(const QString& currency, const Value& day)>;

/// Prices a component line whose stock or quantity has been entered, by the company's cost method `costType`: the
/// unit cost of its stock by FIFO, LIFO or the weighted average at the slip's date and moment (INSERTDATE), the newest
/// price at which it came in, or its moving average; under no method (0) the stock's price lookup for the slip, in
/// the currency that the price is kept in, at that currency's rate on the line's day (`rateOf`). Any other method
/// leaves its price as it is. The line's amounts then follow its price.
void priceComponent(const DataSet& header, DataSet& line, int costType, int priceType, const RateOfDay& rateOf);

/// Brings a component line's total and currency amounts in step with its quantity after its QUANTITY, PRICE,
/// CURRPRICE or TOTAL changed: the total is the quantity times the price, to the kuruş, so that a component of which
/// nothing is used costs nothing; a typed total gives the price of a quantity that is not 0. The slip's cost is in
/// the company's money: a price in another currency is worth its rate.
void followComponentAmounts(DataSet& line, const QString& changed);

/// What one lot of a line takes of the line's total and loss.
struct LotShare {
    double quantity = 0, total = 0, loss = 0;
};

/// Shares a line's total (to the kuruş) and loss among its lots by their quantities; the last lot absorbs the
/// rounding, so that the shares add up to the line.
std::vector<LotShare> shareAmongLots(const std::vector<double>& lotQuantities, double total, double loss);

/// The lot that a product that follows lots enters as, before the header is written with its number: the one that the
/// header names, brought up to date, or a new one, whose key and number the header then takes.
void storeOutputLot(DataSet& header);

/// The movements of a production slip, as its save makes them (`PostingMode::Own`) from the written header and lines
/// that `slip` describes and the lot rows stored under it. The product enters at the cost of what it used up, less its
/// loss, in its lot; each component leaves, by its lots when it has them; losses enter their loss stocks at no cost. A
/// cancelled slip moves nothing.
void postProduction(const TRootRecord& slip);

} // namespace kavrel::production
