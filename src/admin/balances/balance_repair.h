#pragma once

#include <QString>

/// The stored balances of a company's cards, recomputed from their movements.
namespace kavrel {

/// Recomputes the balance of every current account, stock, cash box, bank, income and expense card and employee of
/// the company, and with `ledgerToo` the chart of accounts of each of its periods; all of it in one transaction, or
/// nothing. Raises on a failure.
void repairBalances(int companyId, bool ledgerToo = false);

/// Turns the currency code "YTL" into "TL" in every table of the company but the exchange rates; all or nothing.
/// Answers the number of rows changed.
int convertOldLira(int companyId);

/// The balance repair that follows a run of the carry-over or a copy between companies, for their target. Answers
/// the message that tells how it went: a failure is never told as a success.
QString repairAfterRun(int companyId);

} // namespace kavrel
