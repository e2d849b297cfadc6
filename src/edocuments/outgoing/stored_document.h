#pragma once

#include "edocuments/providers/provider.h"
#include "platform/data/query.h"

namespace kavrel {

/// A saved invoice, dispatch or producer receipt of the logged-on company and period, read for sending.
struct StoredEDocument {
    /// Raises when there is none.
    StoredEDocument(TDocumentType kind, int receiptId);

    bool isInvoice() const { return kind == dteInvoice || kind == dteArchiveInvoice; }
    /// A column of the header that not every kind has; null where it is missing.
    const Value& optional(const char* column) const;
    /// The number of the typed receiver or of the account; "???" without any.
    QString receiverTaxNo() const;

    TDocumentType kind;
    int receiptId;
    TupQuery qryBaslik, qryDetay_, qryAct;
    bool isUseManualAddreArch = false; ///< a receiver was typed by hand, without an alias
    bool isUseManualAddreInv = false;  ///< and with one
};

/// Tax numbers that change how a document is written; from the section "eBelge" of the settings file.
QString SgkTaxNo();
QString SpecialBuyerTaxNo();

/// What a header's EINVTYPE, ISGOVINVOICE or RECEIPTTYPE says of its scenario: a scenario's name, or for the last
/// whether it is an export. In place of a column, "<receiver's number>;<SgkTaxNo>" answers "TEMELFATURA" for that
/// institution. Null for anything else.
Value DetectProFileID(const DataSet& header, const QString& fieldName);

/// The scenario of a document by all of those facts.
QString scenarioOf(const StoredEDocument& document);

/// Writes a stored document as UBL-TR to a file, as the kind's default provider would send it. Without a provider the
/// sender is the company's own record. Nothing is sent or stored.
void writeEDocumentFile(TDocumentType kind, int receiptId, const QString& file);

} // namespace kavrel
