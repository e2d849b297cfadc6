#pragma once

#include <QString>

/// The restaurant's invoices looked back at: today's of a table, to cancel one, and the latest fifty.
namespace kavrel::restaurant {

/// The payment cancellation list of the table whose account number is given.
void openPaymentCancellation(const QString& actNo);

/// The last fifty retail invoices of the period, with their lines; "Fatura Yaz" prints one.
void openBillList();

} // namespace kavrel::restaurant
