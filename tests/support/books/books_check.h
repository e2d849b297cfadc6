#pragma once

#include <QStringList>

namespace kavrel {

/// What is wrong with the books of the whole database, a line a finding; empty when they agree:
/// each card's balance is the sum of its movements, each voucher balances, each movement and voucher row has its card
/// and its document, and no document or voucher number is used twice.
QStringList disagreementsInBooks();

} // namespace kavrel
