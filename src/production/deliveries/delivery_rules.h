#pragma once

#include <vector>

/// What a production delivery works out from its packages, on plain rows.
namespace kavrel::production {

/// An item row of a package on the delivery.
struct PackedItem {
    int stockId = 0;
    int orderId = 0, orderItemNo = 0; ///< the sales-order line that the package was made for
    double quantity = 0, quantity2 = 0, quantity3 = 0;
};

/// A line of the delivery: its number and stock.
struct DeliveryLine {
    int itemNo = 0, stockId = 0;
};

/// What a delivery line gives to one order line.
struct OrderLink {
    int itemNo = 0, orderId = 0, orderItemNo = 0;
    double quantity = 0, quantity2 = 0, quantity3 = 0;
    bool operator==(const OrderLink&) const = default;
};

/// The item rows of a package, in their order.
using PackedItems = std::vector<PackedItem>;

/// Each package, in the order of the delivery's packages, gives its first item row to the first delivery line of that
/// row's stock, of any grade; rows of one line and order line add up. A package without item rows, or whose first row's
/// stock has no line, gives nothing.
std::vector<OrderLink> orderLinksOfPackages(const std::vector<PackedItems>& packages,
                                            const std::vector<DeliveryLine>& lines);

} // namespace kavrel::production
