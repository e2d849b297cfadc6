#pragma once

#include <optional>

namespace kavrel::restaurant {

/// Finds a delivery customer by name or by any of its telephone numbers, or makes a new one. The account chosen, or
/// nothing when the user leaves the search.
std::optional<int> findCustomer();

} // namespace kavrel::restaurant
