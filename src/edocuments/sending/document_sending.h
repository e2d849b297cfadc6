#pragma once
// Sending a document from its own screen, once its save has committed. Nothing here raises, and nothing that has gone
// out is offered again.

#include <QString>

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// As an e-archive invoice, as an e-invoice, or not at all.
void sendInvoiceOf(TfrmFISPARAMIKTARCLASS& form);
void sendDispatchOf(TfrmFISPARAMIKTARCLASS& form);

/// Tells the user what a send that did not answer "ok" answered; nothing for an empty text.
void reportSendResult(const QString& result);
/// As an e-producer receipt; one that is not `sendable` is reported as not sent.
void sendProducerReceiptOf(TfrmFISPARAMIKTARCLASS& form, bool sendable);

} // namespace kavrel
