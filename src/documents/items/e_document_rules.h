#pragma once

#include "documents/saving/document_draft.h"

#include <QString>
#include <optional>

/// What changes for invoices and dispatches in a company that uses e-documents.
namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// Whether the company uses e-documents, and this program and this screen can make them.
bool handlesEDocuments(const TfrmFISPARAMIKTARCLASS& document);

/// After the account has changed: takes its tax number, in any company, and finds out whether it receives e-documents.
void takeTaxDetails(TfrmFISPARAMIKTARCLASS& document);
/// Looks the manual receiver up in the register, and suits the document type to what it finds. Answers a warning when
/// the receiver still has no name.
QString AdjustEDocumentType(TfrmFISPARAMIKTARCLASS& document);

/// Before a save: what the document and its e-document number need, asked and checked. Aborts to refuse.
void checkEDocumentDetails(TfrmFISPARAMIKTARCLASS& document);
/// The provider's series that the document takes its e-invoice or e-dispatch number from; none where it takes none.
std::optional<ProviderNumbering> eDocumentSeriesOf(TfrmFISPARAMIKTARCLASS& document);
/// Only after the commit.
void sendEDocument(TfrmFISPARAMIKTARCLASS& document);

/// The words in bold red, for a message.
QString alarming(const QString& words);

/// Why the user may not change or delete (`operation`, a right's code) a document that went out as an e-invoice or an
/// e-archive invoice, of its ids and state; empty where the user holds the right, or the document was only created
/// offline and goes out again when it is saved.
QString eDocumentLock(const QString& eInvoiceId, const QString& eArchiveId, const QString& state, int operation);

} // namespace kavrel
