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

} // namespace kavrel
