#pragma once

#include <QString>

namespace kavrel {

/// What another screen may ask of the invoices: a new invoice of a kind for an account, with one line priced in the
/// system currency, which the user completes with its card and saves.
struct InvoiceRequest {
    int kind = 0; ///< 101 sales or 201 purchase
    int accountId = 0;
    QString description; ///< of the header
    QString lineDescription;
    double rate = 1;   ///< of the account's currency on the day
    double amount = 0; ///< the line's total, in the system currency
};

/// Opens a new invoice of the kind, filled in as asked, for the user to complete and save.
void startInvoice(const InvoiceRequest& request);

} // namespace kavrel
