#pragma once
// DTP hands documents out in an XML format of its own, which is not UBL.

#include "edocuments/incoming/document_tables.h"
#include "edocuments/providers/xml_tables.h"

#include <optional>

namespace kavrel::dtp {

/// Adds the document to the tables, and answers the caption of its sender's number; nothing when the XML holds no
/// document of this kind. Raises for a number or date that is none.
std::optional<QString> readDocumentXml(DocumentTables& tables, const XmlDocument& xml, TDocumentType kind);

} // namespace kavrel::dtp
