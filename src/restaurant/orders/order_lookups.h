#pragma once

#include "restaurant/orders/line_commands.h"

#include <QStringList>

#include <optional>

/// What the order window reads of the company's data for its commands.
namespace kavrel::restaurant {

/// The product with its price of the program's price type; nothing for a product the company lacks.
std::optional<Portion> productPortion(int stockId);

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
