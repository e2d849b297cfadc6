#pragma once
// An integrator's own XML of a document, flattened into tables.

#include "edocuments/xml/xml_document.h"
#include "platform/data/memory_data.h"

namespace kavrel {

/// Rebuilds the two tables with a text column for each leaf, named by its path: "Invoices_Invoice_InvoiceInfo_UUID".
/// The leaves of taxes end in the number of their tax group, from 1; the lines are the children of "InvoiceLines".
/// Raises for a document of nothing.
void LoadXmlToDataSet(const XmlDocument& xml, TupMemoryData& header, TupMemoryData& lines);

} // namespace kavrel
