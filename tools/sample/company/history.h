#pragma once

#include "tests/support/cards/card_driver.h"

namespace kavrel::sample {

QDate firstTradingDay();

/// Types three months of purchases, sales, collections and payments into their forms, each with its voucher.
void enterHistory(ScreenScript& user);

/// Numbers the period's vouchers through the year and gives them their journal numbers, as the books' screen does
/// before the journal is printed.
void numberTheJournal(ScreenScript& user);

/// Presses the accounting button of a saved document, and saves the voucher after `review` has seen its window.
void postVoucher(ScreenScript& user, CardDriver& document, const std::function<void(Screen)>& review = {});

} // namespace kavrel::sample
