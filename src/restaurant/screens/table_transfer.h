#pragma once

#include "restaurant/orders/order_transfer.h"

#include <optional>

namespace kavrel::restaurant {

struct TransferChoice {
    int targetActId = 0;
    std::vector<LineMove> moves;
    bool addToOpenOrder = true;
};

/// Asks to which table the ticked lines of a saved order go. Nothing when the user leaves it.
std::optional<TransferChoice> chooseTransfer(int receiptId, int sourceActId);

} // namespace kavrel::restaurant
