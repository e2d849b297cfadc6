#pragma once

#include "platform/data/port.h"

#include <QDateTime>

/// The budgets that purchase requests draw on, as the orders and invoices made of the requests realise them.
namespace kavrel {

class RequestBudgets {
public:
    virtual ~RequestBudgets() = default;
    /// Works out again what the requests of the budget realised, by the invoices and else the orders that their lines
    /// reached. Observes; the writes are part of the caller's transaction. Nothing for budget 0.
    virtual void UpdateButce(int budgetId) = 0;
    /// What remains of the budget, in its currency, with the request's own lines on it given back; 0 for budget 0.
    virtual double GetKalanButce(int receiptId, int budgetId, const QDateTime& date) = 0;
};
inline Port<RequestBudgets> requestBudgets{"Talep bütçeleri"};

/// The budgets of the request lines whose offers became lines of the purchase order, or, through its order and
/// dispatch, lines of the purchase invoice, worked out again (`RequestBudgets::UpdateButce`); nothing for another
/// kind, for a document that takes no order or dispatch lines, or in a program without request budgets.
void updateBudgetsOfRequestsBehind(int kind, int documentId);

} // namespace kavrel
