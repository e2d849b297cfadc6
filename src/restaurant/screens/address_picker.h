#pragma once

#include <QString>

#include <optional>

namespace kavrel::restaurant {

struct ChosenAddress {
    int id = 0;   ///< 0 when a typed address was not stored
    QString text; ///< as the order shows it
};

/// Lets the waiter take one of the customer's delivery addresses or type and store a new one. Nothing when the
/// window is closed without taking one.
std::optional<ChosenAddress> chooseDeliveryAddress(int actId);

} // namespace kavrel::restaurant
