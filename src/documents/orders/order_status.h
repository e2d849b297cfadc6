#pragma once

#include <QString>

namespace kavrel {

class Component;

/// The form code of the window of an order line's status.
inline constexpr int OrderStatusCode = 1031111;

/// Shows what became of a sales order's line, and waits until the user has closed the window.
void showOrderStatus(Component& owner, const QString& number, int accountId, int orderId, int itemNo);

} // namespace kavrel
