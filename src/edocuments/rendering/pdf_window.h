#pragma once

#include "core/edocuments/document_kinds.h"

#include <QString>

namespace kavrel {

/// Shows the PDF of a stored document, to be printed or mailed to its account. Does nothing when the file is missing.
void ShowPdfForm(const QString& file, int receiptId, TDocumentType kind);

} // namespace kavrel
