#pragma once

#include "restaurant/orders/restaurant_order.h"

/// Restaurant orders in the database: ORDERS rows of kind 103, open while their status is 2, with their lines.
namespace kavrel::restaurant {

inline constexpr int OrderKind = 103;
inline constexpr int OpenOrder = 2;
inline constexpr const char* ReservedText = "Rezerve Edilmiş";

struct SavedOrder {
    bool newTicket = false;    ///< the kitchen gets the whole order
    bool linesChanged = false; ///< a saved line was removed or changed, or a line is new
};

/// Writes the order, archives the saved lines that were removed or changed, and gives the order its RECEIPTID, all in
/// one transaction. A failure raises with the text to show and leaves the database and the order as they were, so
/// that the user can save again. Lines and a header without a waiter get `activeWaiter`.
SavedOrder saveOrder(RestaurantOrder& order, int activeWaiter, bool newTicket = false);

/// Writes the header and the lines as they stand through the document save, with their totals, in the caller's
/// transaction, and answers the order's RECEIPTID: a new one, with the next number of its type, when the order was
/// never saved. A stored order keeps its type, number, waiter and cash box. Archives nothing.
int writeOrder(const RestaurantOrder& order);

/// Loads a saved order into memory; false when the current period has no such order.
bool loadOrder(RestaurantOrder& order, int receiptId);

/// The order whose bill number was typed, for its payment: its table and its RECEIPTID. Raises "Adisyon Fişine
/// Ulaşılamadı" for a text that is no number, or an order of the period that does not exist or has no table.
std::pair<int, int> orderOfBill(const QString& typed);

/// A saved order whose last line was removed goes from the database in one transaction, with its payments and its
/// printed bill; its lines are archived as removed.
void removeEmptiedOrder(int receiptId, int actId);

/// The open orders of a table, oldest first.
std::vector<int> openOrders(int actId);

} // namespace kavrel::restaurant
