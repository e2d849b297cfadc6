#pragma once

#include <QString>

namespace kavrel::restaurant {

/// Lists a table's open orders with their lines, to take one or to merge them all into the first. The order taken, or
/// 0 when the waiter leaves the list.
int chooseOrder(int actId);

/// Lists the table's open orders, and cancels the focused one with a reason from the company's list. True when an
/// order was cancelled.
bool cancelTableOrder(const QString& actNo);

} // namespace kavrel::restaurant
