#pragma once

#include "restaurant/orders/line_commands.h"

#include <QStringList>

#include <optional>

/// What the order window reads of the company's data for its commands.
namespace kavrel::restaurant {

/// The product with its price of the program's price type; nothing for a product the company lacks. With the switch
/// that takes prices from the account, a price of the table account's price type is taken instead where it has one.
std::optional<Portion> productPortion(int stockId, int tableActId = 0);

/// The half portion of a product: its alternative of priority 1.
std::optional<Portion> halfPortionOf(int stockId);

/// The part payments taken so far on a saved order.
double paidSoFar(int receiptId);

/// The discount rate of a table's account: its sales discount, else its second invoice discount; 0 when not found.
double CariIndirimOrani(int actId);

/// The company's texts of a kind of the restaurant ("FISACIKLAMA" the order notes, "IPTALSEBEP" the reasons of a
/// cancellation), by text, after an empty first entry.
QStringList restaurantTexts(const QString& kind);

} // namespace kavrel::restaurant
