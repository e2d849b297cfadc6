#pragma once
// DTP hands documents out in an XML format of its own, which is not UBL.

#include "edocuments/incoming/document_tables.h"

#include <optional>

namespace kavrel::dtp {

/// Rebuilds the two tables with a text column for each leaf, named by its path: "Invoices_Invoice_InvoiceInfo_UUID".
/// The leaves of taxes end in the number of their tax group, from 1.
void LoadXmlToDataSet(const XmlDocument& xml, TupMemoryData& header, TupMemoryData& lines);

/// Adds the document to the tables, and answers the caption of its sender's number; nothing when the XML holds no
/// document of this kind. Raises for a number or date that is none.
std::optional<QString> readDocumentXml(DocumentTables& tables, const XmlDocument& xml, TDocumentType kind);

} // namespace kavrel::dtp
