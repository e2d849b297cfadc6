#pragma once

#include "documents/saving/document_draft.h"

#include <QString>

/// A production receipt is a document of its own table (PRECEIPTOT, keyed by RECEIPTID and numbered by RECEIPTNO): a
/// quantity of a product made under a job order as one lot, entering its warehouse. The lot that it makes, the
/// product's movement and what refuses it are its kind's rules, whoever saves it.
namespace kavrel::production {

inline constexpr int ReceiptKind = 8023;

/// Makes the draft a production receipt's: its kind and table, posted by its rules, noted in the change log as its
/// screen reads it. A change that brings no material lines (PRECEIPTOM) keeps the stored ones, as it keeps the lots,
/// serial numbers and movements of the lines that a receipt posted at a work station has beside its product.
void draftAsReceipt(DocumentDraft& draft);

} // namespace kavrel::production
