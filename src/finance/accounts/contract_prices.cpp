#include "finance/accounts/contract_prices.h"

#include "core/numbers/rounding.h"

#include <QString>

namespace kavrel {

double changedPrice(double price, const PriceChange& change) {
    const double sign = change.decrease ? -1 : 1;
    if (price > 0) {
        if (!change.byAmount && change.rate != 0)
            price += price * change.rate / 100 * sign;
        if (change.byAmount && change.amount != 0)
            price += change.amount * sign;
    }
    return change.decimals > 0 ? MyRound(price, QString::number(change.decimals)) : price;
}

} // namespace kavrel
