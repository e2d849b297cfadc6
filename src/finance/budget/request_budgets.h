#pragma once

#include <QDateTime>

/// The budgets of purchase requests: what the orders and invoices made of the requests realised of them, and what
/// remains of them for a request.
namespace kavrel {

/// Sets the budget's realised amounts, and those of its periods, to what the lines of the company's requests in the
/// current period realised: each line by the invoice line its offer, order and dispatch led to, else by its order
/// line, in the budget's currency at the rate of that document's date. Nothing for budget 0.
void UpdateButce(int budgetId);

/// The budget's amount in its currency less what the other requests realised of it; 0 for budget 0 or a budget
/// that is not there. `date` takes no part: the request's lines are valued at the request's date.
double GetKalanButce(int receiptId, int budgetId, const QDateTime& date);

} // namespace kavrel
