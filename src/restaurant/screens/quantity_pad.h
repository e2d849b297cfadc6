#pragma once

#include "restaurant/orders/line_commands.h"

#include <optional>

namespace kavrel::restaurant {

/// The touch pad on which a line's quantity, amount or price is typed. Nothing when the waiter leaves it.
std::optional<TypedQuantity> typeOnPad(const OrderLine& line);

} // namespace kavrel::restaurant
