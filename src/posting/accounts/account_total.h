#pragma once

#include <QDate>

namespace kavrel {

/// The balance, without its sign, of a ledger account and its sub-accounts in the vouchers between the two days.
double GetAccountTotal(int accountId, QDate first, QDate last);

} // namespace kavrel
