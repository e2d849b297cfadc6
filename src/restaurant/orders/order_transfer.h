#pragma once

#include <QString>

#include <vector>

/// Moving lines between tables, merging a table's orders, and cancelling one. Each runs as one transaction and
/// raises with the text to show when it refuses or fails, leaving the orders as they were.
namespace kavrel::restaurant {

inline constexpr int CancelledOrder = 4;

struct LineMove {
    int itemNo = 0;
    double quantity = 0; ///< of the line's quantity, at most all of it
};

/// Moves the lines to the target table: to a new order there, or with `addToOpenOrder` to its first open order when
/// it has one. A line moved whole leaves its order, and an order left without lines goes, handing its part payments
/// and its table's note to the target. Answers the target order.
int transferLines(int sourceReceiptId, int targetActId, const std::vector<LineMove>& moves, bool addToOpenOrder);

/// Merges the table's open orders into its first, lines and part payments alike. Answers the order that remains.
int mergeOrders(int actId);

/// Whether a cancellation asks for the password: only of a user who has one.
bool cancelNeedsPassword();

/// Deletes the payments taken on an order, in one transaction, so that the order can move whole to another table.
void cancelPayments(int receiptId);

/// Raises "Hatalı Şifre" unless `typed` is the logged-on user's password.
void checkCancelPassword(const QString& typed);

/// Cancels an open order, keeping the reason; false without a reason, when nothing changes.
bool cancelOrder(int receiptId, const QString& reason);

} // namespace kavrel::restaurant
