#include "production/deliveries/delivery_rules.h"

#include <algorithm>

namespace kavrel::production {

std::vector<OrderLink> orderLinksOfPackages(const std::vector<PackedItems>& packages,
                                            const std::vector<DeliveryLine>& lines) {
    std::vector<OrderLink> links;
    for (const PackedItems& package : packages) {
        if (package.empty())
            continue;
        const PackedItem& item = package.front();
        const auto line = std::ranges::find(lines, item.stockId, &DeliveryLine::stockId);
        if (line == lines.end())
            continue;
        const auto link = std::ranges::find_if(links, [&](const OrderLink& known) {
            return known.itemNo == line->itemNo && known.orderId == item.orderId &&
                   known.orderItemNo == item.orderItemNo;
        });
        if (link == links.end()) {
            links.push_back(
                {line->itemNo, item.orderId, item.orderItemNo, item.quantity, item.quantity2, item.quantity3});
            continue;
        }
        link->quantity += item.quantity;
        link->quantity2 += item.quantity2;
        link->quantity3 += item.quantity3;
    }
    return links;
}

} // namespace kavrel::production
