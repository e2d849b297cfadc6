#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

/// Looking back at restaurant invoices: today's of a table, to cancel one, and the latest retail invoices.
namespace kavrel::restaurant {

struct RestaurantInvoice {
    int receiptId = 0;
    QDateTime date;
    double total = 0;
    QString actNo, actName, description2;
};

/// Today's invoices (by the workstation's clock) made from the bills of the table whose account number is given,
/// whether charged to the table or to a customer chosen at payment.
std::vector<RestaurantInvoice> todaysInvoicesOfTable(const QString& actNo);

/// Undoes the invoice's postings and deletes it with its lines and card payments, in one transaction; an order that
/// is linked to it is opened again on the table that its DESCRIPTION2 names. Raises "Hata Oluştu..." with nothing
/// changed.
void cancelRestaurantInvoice(int invoiceId);

} // namespace kavrel::restaurant
