// Treats, discounts, surcharges and half portions of a restaurant order.
#include "restaurant/orders/line_commands.h"

#include "core/numbers/rounding.h"

#include <algorithm>
#include <cmath>

namespace kavrel::restaurant {
namespace {

void makeFree(OrderLine& line) {
    line.ikram = true;
    line.price = 0;
    line.total = 0;
}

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
    surcharge.price = surcharge.total = MyRound(asRate ? value / 100 * linesTotal : value, RoundToKurus);
    order.appendLine(surcharge);
}

void typeQuantity(OrderLine& line, const TypedQuantity& typed) {
    if (typed.asPrice) {
        line.price = typed.amount;
        line.total = line.quantity * line.price;
    } else if (typed.asAmount) {
        line.total = typed.amount;
        if (line.price != 0) {
            line.quantity = line.total / line.price;
        } else {
            if (line.quantity == 0)
                line.quantity = 1;
            line.price = line.total / line.quantity;
        }
    } else {
        line.quantity = typed.add ? line.quantity + typed.quantity : typed.quantity;
        line.total = line.quantity * line.price;
    }
}

int halfPortion(RestaurantOrder& order, int index, const Portion& half) {
    auto& lines = order.lines();
    const int fullStockId = lines.at(size_t(index)).stockId;
    const int employeeId = lines[size_t(index)].employeeId;
    auto isMainOf = [](int stockId) {
        return [stockId](const OrderLine& line) { return !line.isOption() && line.stockId == stockId; };
    };
    auto found = std::find_if(lines.begin(), lines.end(), isMainOf(half.stockId));
    if (found == lines.end()) {
        OrderLine added;
        added.stockId = half.stockId;
        added.employeeId = employeeId;
        order.appendLine(added);
        found = lines.end() - 1;
    }
    OrderLine& line = *found;
    line.stockName = half.name;
    line.groupCode = half.groupCode;
    line.unitId = half.unitId;
    if (line.price == 0)
        line.price = half.price;
    RestaurantOrder::setQuantity(line, line.quantity + 1);
    order.post(line);
    int halfIndex = int(found - lines.begin());

    const auto full = std::find_if(lines.begin(), lines.end(), isMainOf(fullStockId));
    if (full != lines.end() && full->quantity == 1) {
        const int group = full->siraNo;
        const int fullIndex = int(full - lines.begin());
        lines.erase(full);
        if (fullIndex < halfIndex)
            --halfIndex;
        // Its options go with it.
        for (int n = int(lines.size()) - 1; n >= 0; --n)
            if (lines[size_t(n)].dsgnId == group && lines[size_t(n)].isOption()) {
                lines.erase(lines.begin() + n);
                if (n < halfIndex)
                    --halfIndex;
            }
    }
    return halfIndex;
}

OrderSums orderSums(const RestaurantOrder& order, double paid) {
    OrderSums sums;
    for (const OrderLine& line : order.lines())
        sums.total += line.total;
    const OrderHeader& header = order.header;
    sums.discount = header.discountTotal1;
    if (header.discount1 > 0)
        sums.discount += header.discount1 / 100 * (sums.total - header.discountTotal1);
    sums.remaining = sums.total - paid - sums.discount;
    return sums;
}

} // namespace kavrel::restaurant
