#pragma once

#include <QDate>

namespace kavrel {

class DataSet;
class TabSheet;
class TfrmFaturalar;

/// How an invoice is paid: the plan of one on account, and the further cards of one that is paid at once.
class InvoicePayments {
public:
    /// Lays itself out on the two pages.
    InvoicePayments(TfrmFaturalar& invoice, TabSheet& planPage, TabSheet& cardsPage);

    /// Completes the plan. Aborts when the plan or the cards do not fit the invoice.
    void prepareSave();

private:
    void definePlan(TabSheet& page);
    void defineCards(TabSheet& page);
    void takeAverageDueDate();

    TfrmFaturalar& invoice;
};

/// The days from `start` until a plan's rows fall due, weighted by their amounts; halves go to the even number.
int averageDueDays(const DataSet& plan, QDate start);

} // namespace kavrel
