#pragma once

#include "restaurant/payments/bill_payment.h"

#include <optional>

/// The small windows of the payment screen: the bank of a card payment and the foreign cash of a bill.
namespace kavrel::restaurant {

struct CardChoice {
    int bankId = 0;
    double amount = 0;
    int partCount = 1;
};

/// The card banks as buttons, with the amount and the instalments; nothing when cancelled.
std::optional<CardChoice> chooseCardBank(double amount);

/// Foreign money received for `amount` in local money, with its change; nothing when cancelled.
std::optional<CurrencyCash> takeForeignCash(double amount);

} // namespace kavrel::restaurant
