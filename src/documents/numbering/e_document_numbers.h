#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kavrel {

class DataSet;

/// How an e-document is to be numbered.
struct EDocumentNumbering {
    int kind = 0;
    bool eInvoiceUser = false; ///< the account is one; also true for invoices made in bulk
    int eArchiveCount = 0;     ///< of the company's registrations: with one, every invoice is an e-document
    // The provider's options
    bool seriesFromGroup = false;       ///< the series is the document type's ESERI
    bool seriesFromReceiptType = false; ///< it is the start of the type's code
    bool renumber = false;              ///< also a document that has such a number already
};

/// Gives the header being edited the next number of its series, such as ABC2026000000001, and its SALESTYPE.
/// A document that is no e-document keeps its number. Call it inside the transaction that stores the header: the
/// series stays locked until that ends. A header in a memory table counts as an e-dispatch.
void EvrakNoOlustur(DataSet& header, const EDocumentNumbering& numbering);

/// The same with the options of the company's default provider for this document; nothing without one.
/// Answers the header's number, or an empty text without a provider.
QString numberByDefaultProvider(DataSet& header, int kind);

/// The series that the company's default provider numbers the document in; nothing where it takes no e-document number.
std::optional<QString> seriesOfDefaultProvider(const DataSet& header, int kind);

/// Why a document of the kind (ROOT) in `table` (INVOICE or DELIVERY) may not be dated `date`, before the newest of its
/// kind numbered in the e-document series: the series' numbers follow their dates. Empty where it may.
QString seriesDateRefusal(const QString& table, const QString& series, int kind, const QDate& date);

} // namespace kavrel
