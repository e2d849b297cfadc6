#pragma once

/// The document types of a kind of document, as the current user may have them. 0 is no type.
namespace kavrel {

struct EditProperties;

/// Offers an empty item and the types that the user is not denied. Sales invoices (101) include kinds 105 and 112.
void LoadReceiptType(EditProperties& Sender, int VRoot);

/// The user's own default, else the company's.
int GetDefaultReceiptType(int Root);

// The user's own default for the e-document, else the company's first type that is flagged for it.
int GetDefaultReceiptTypeEFat(int Root);
int GetDefaultReceiptTypeEArs(int Root);
int GetDefaultReceiptTypeEIrs(int Root);

enum class EDocumentFlag { EInvoice = 0, EArchive = 1, EDispatch = 2, EProducerReceipt = 3 };
int GetDefaultEDocumentType(int Root, EDocumentFlag flag);

} // namespace kavrel
