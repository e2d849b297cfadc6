#pragma once

#include <QDate>
#include <QString>

namespace kavrel {

struct ItemDocumentRecord;

/// The fixed-width invoice file that an automaker takes from its suppliers; empty when the account carries no
/// supplier code. `fileName` receives the name of the file, without its folder.
QString automakerInvoiceFile(const ItemDocumentRecord& document, QString* fileName = nullptr);
/// The file of 180-character records for accounts that take invoice data files; empty for others.
QString invoiceDataFile(const ItemDocumentRecord& document, const QDate& today, QString* fileName = nullptr);
/// The semicolon-separated file of a sales dispatch, for accounts that take dispatch data; empty for others. `json`
/// receives the message that goes to the customer's service.
QString dispatchDataFile(const ItemDocumentRecord& document, QString* json = nullptr);

} // namespace kavrel
