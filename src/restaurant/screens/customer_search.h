#pragma once

#include <optional>

namespace kavrel::restaurant {

/// Finds a delivery customer by name or by any of its telephone numbers, or makes a new one. The account chosen, or
/// nothing when the user leaves the search.
std::optional<int> findCustomer();

/// A new current-account card, with the mobile number given; the account that was saved in it, also when the card
/// was then just closed, or 0.
int newCustomerCard(const QString& gsm = {});

} // namespace kavrel::restaurant
