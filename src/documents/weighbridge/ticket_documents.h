#pragma once

#include "documents/saving/document_save.h"

#include <QString>
#include <optional>

/// What a weighbridge ticket writes besides itself: the dispatch or invoice made from it, the stock it moves while it
/// has none, and its links to a sales order line. Each works on the stored ticket, inside the caller's transaction or
/// in one of its own, and raises on failure with nothing written.
namespace kavrel::weighbridge {

/// The company's switches that shape a ticket's document, read once.
struct DocumentOptions {
    bool Faturalastir = false;      ///< tickets become invoices, not dispatches
    bool vatFromType = false;       ///< the VAT rate is the ticket's document type's
    bool typeByName = false;        ///< the document takes the type of the same name as the ticket's
    bool noDocumentForZero = false; ///< a ticket whose amount is 0 gets none
    static DocumentOptions read();
};

struct BuiltDocument {
    int id = 0; ///< 0 when the ticket has none
    QString number;
    bool kept = false; ///< it had gone out as an e-document, and was left as it was
    /// The document as saved inside the caller's transaction, whose commit the caller follows with
    /// `afterDocumentCommit`; empty when the build held its own transaction, or saved nothing.
    std::optional<SavedDocument> toFollow;
};

/// Builds the ticket's document, or rebuilds it under the same id and number; `plate` is written into its document
/// number. A document that has been sent as an e-document is kept as it is. With `NewDoc` (a print or a send) a
/// dispatch of an e-document company gets its e-dispatch number.
BuiltDocument IrsaliyeOlustur(int ticketId, const QString& plate, bool NewDoc,
                              const DocumentOptions& options = DocumentOptions::read());

/// Whether the ticket's document has gone out as an e-document.
bool ticketDocumentSent(int ticketId, const DocumentOptions& options = DocumentOptions::read());

/// After a ticket was posted: its own order link follows its order line, while it has no document.
void linkTicketToOrder(int ticketId);

/// The stock that a ticket moves by itself, while it has no document: one row in the direction of its goods.
void StokTransYaz(int ticketId);
void StokTransSil(int ticketId);

/// Before a ticket is deleted: its links, its own movement and its document go.
void withdrawTicket(int ticketId, const DocumentOptions& options = DocumentOptions::read());

} // namespace kavrel::weighbridge
