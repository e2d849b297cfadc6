// The rules that the order's lines keep by themselves.
#include "restaurant/orders/restaurant_order.h"

#include <algorithm>

namespace kavrel::restaurant {

OrderLine& RestaurantOrder::appendLine(const OrderLine& line) {
    OrderLine& added = items.emplace_back(line);
    added.dsgnId = 0;
    added.siraNo = ++satirSiraNo;
    post(added);
    return added;
}

OrderLine& RestaurantOrder::appendOption(int mainIndex, const OrderLine& option) {
    const OrderLine& main = items.at(mainIndex);
    const int group = main.siraNo;
    const int product = main.stockId;
    OrderLine& added = items.emplace_back(option);
    added.siraNo = group;
    added.dsgnId = group;
    added.operId1 = product;
    post(added);
    return added;
}

void RestaurantOrder::post(OrderLine& line) {
    line.dsgnId = std::max(line.dsgnId, 0);
    if (line.itemNo == 0)
        line.itemNo = ++tmpItemNo;
}

void RestaurantOrder::setQuantity(OrderLine& line, double quantity) {
    line.quantity = quantity;
    line.total = line.quantity * line.price;
}

void RestaurantOrder::setPrice(OrderLine& line, double price) {
    line.price = price;
    line.total = line.quantity * line.price;
}

std::vector<const OrderLine*> RestaurantOrder::displayOrder() const {
    std::vector<const OrderLine*> shown;
    for (const OrderLine& line : items)
        shown.push_back(&line);
    std::stable_sort(shown.begin(), shown.end(), [](const OrderLine* a, const OrderLine* b) {
        return a->siraNo != b->siraNo ? a->siraNo < b->siraNo : a->dsgnId < b->dsgnId;
    });
    return shown;
}

void RestaurantOrder::clear() {
    header = {};
    OkutulanBarkod.clear();
    items.clear();
    tmpItemNo = 0;
    satirSiraNo = 0;
}

} // namespace kavrel::restaurant
