// Treats, discounts and surcharges of a restaurant order.
#include "restaurant/orders/line_commands.h"

#include <cmath>

namespace kavrel::restaurant {
namespace {

void makeFree(OrderLine& line) {
    line.ikram = true;
    line.price = 0;
    line.total = 0;
}

double kurus(double amount) { return std::round(amount * 100 + (amount < 0 ? -1e-9 : 1e-9)) / 100; }

} // namespace

bool treat(RestaurantOrder& order, int index, double quantity) {
    OrderLine& line = order.lines().at(index);
    if (line.ikram || line.total <= 0 || quantity <= 0)
        return false;
    const double treated = std::min(quantity, line.quantity);
    const double rest = line.quantity - treated;
    if (rest <= 0) {
        makeFree(line);
        return true;
    }
    RestaurantOrder::setQuantity(line, rest);
    OrderLine free = line;
    free.itemNo = 0;
    free.ilave = 0;
    free.oldQty = 0;
    free.quantity = treated;
    makeFree(free);
    order.appendLine(free);
    return true;
}

void applyDiscount(RestaurantOrder& order, double value, bool asRate) {
    if (asRate)
        order.header.discount1 = value;
    else
        order.header.discountTotal1 = value;
}

void addSurcharge(RestaurantOrder& order, double value, bool asRate, const QString& description) {
    if (value <= 0)
        return;
    double linesTotal = 0;
    for (const OrderLine& line : order.lines())
        linesTotal += line.total;
    OrderLine surcharge;
    surcharge.description = description;
    surcharge.quantity = 1;
    surcharge.price = surcharge.total = kurus(asRate ? value / 100 * linesTotal : value);
    order.appendLine(surcharge);
}

} // namespace kavrel::restaurant
