#include "production/slips/production_rules.h"

#include <cmath>
#include <numeric>

namespace kavrel::production {

double lossOf(double quantity, double percent) { return quantity * percent / 100; }

double percentOf(double quantity, double loss) { return quantity == 0 ? 0 : loss * 100 / quantity; }

double bookedLoss(double quantity, double loss) { return loss > quantity || quantity < 0 ? 0 : loss; }

double componentQuantity(double perRecipe, double produced, double recipeQuantity) {
    return recipeQuantity > 0 ? perRecipe * produced / recipeQuantity : perRecipe * produced;
}

namespace {

double kurus(double amount) { return std::round(amount * 100) / 100; }

} // namespace

std::vector<LotShare> shareAmongLots(const std::vector<double>& lotQuantities, double total, double loss) {
    std::vector<LotShare> shares;
    const double whole = std::accumulate(lotQuantities.begin(), lotQuantities.end(), 0.0);
    double totalLeft = total, lossLeft = loss;
    for (size_t lot = 0; lot < lotQuantities.size(); ++lot) {
        const double quantity = lotQuantities[lot];
        const bool last = lot + 1 == lotQuantities.size();
        const double part = whole == 0 ? 1.0 / lotQuantities.size() : quantity / whole;
        LotShare share{quantity, last ? kurus(totalLeft) : kurus(total * part), last ? lossLeft : loss * part};
        totalLeft -= share.total;
        lossLeft -= share.loss;
        shares.push_back(share);
    }
    return shares;
}

} // namespace kavrel::production
