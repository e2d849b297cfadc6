#pragma once

#include <QDate>
#include <QString>

/// The open items of current accounts: payments close the oldest items on the side of the balance.
namespace kavrel {

/// The average due date of the account's balance at the date, weighted by amount. Invalid without a balance, and when
/// it lies fifteen years or more ahead.
QDate GetActBalanceAvgDue(int accountId, QDate date);
/// The same over the movements between the two dates.
QDate GetActBalanceAvgDueRange(int accountId, QDate first, QDate last);

/// Writes the open items of all accounts into a table of this connection's own, and answers its name. Beside the
/// movement's columns it has KAPANAN (closed), KALAN (open), GUN (days), HAFTA (due week) and DOLANGUN (age band).
QString RunActAgeing(QDate date);

} // namespace kavrel
