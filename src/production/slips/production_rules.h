#pragma once

#include <vector>

namespace kavrel {
class DataSet;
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
