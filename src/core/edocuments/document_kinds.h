#pragma once

namespace kavrel {

/// E-invoice, e-archive invoice, e-dispatch and e-producer receipt.
enum TDocumentType { dteInvoice, dteArchiveInvoice, dteDespatch, dteGrowers };

} // namespace kavrel
