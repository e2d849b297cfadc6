#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/workstation.h"
#include "edocuments/dtp/despatch_messages.h"
#include "edocuments/dtp/dtp_module.h"
#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/dtp/receipt_messages.h"
#include "edocuments/sending/send_record.h"

namespace kavrel {

using namespace dtp;

namespace {

const QString Sent = "ok";
const QString TrialAlias = "test@etiket";

/// A reply with such a UUID does not name a real document.
bool isPlaceholder(const QString& uuid) { return uuid.contains("11-2222-33"); }

/// A reply that neither refuses the document nor names it leaves open what became of it.
template <class State>
const State& listedDocument(const std::vector<State>& states) {
    if (states.empty())
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge yok.");
    return states.back();
}

QString takeAcceptance(SendRecord& record, const SendRecord::Acceptance& acceptance) {
    record.markSent(acceptance);
    return isPlaceholder(acceptance.uuid) ? sendFailure("Hatalı UID :" + acceptance.uuid) : Sent;
}

QString takeRefusal(SendRecord& record, const QString& reason) {
    record.release();
    return sendFailure(reason.isEmpty() ? "Bilinmeyen Hata !" : reason);
}

/// DTP has a document of this number: an earlier attempt at this one, or another.
QString takeDuplicate(SendRecord& record, const SendRecord::Acceptance& known, const QString& holder,
                      const QString& reason) {
    const bool isThisDocument =
        holder.isEmpty() && !record.uuid().isEmpty() &&
        (known.uuid == record.uuid() || (!known.number.isEmpty() && known.number == record.number()));
    if (!isThisDocument)
        return takeRefusal(record, reason + holder);
    record.markSent(known);
    return sendFailure(reason);
}

/// The replies to an e-invoice and to an e-dispatch differ only in their names.
template <class Envelope, class State>
QString takeEnvelope(SendRecord& record, TDocumentType kind, int receiptId, const Envelope& envelope,
                     const std::vector<State>& states, QString State::*number) {
    const auto acceptanceOf = [&](const State& state) {
        return SendRecord::Acceptance{state.UUID, state.*number, envelope.InstanceIdentifier};
    };
    if (!refused(envelope)) {
        const State& state = listedDocument(states);
        return refused(state) ? takeRefusal(record, state.ServiceResultDescription)
                              : takeAcceptance(record, acceptanceOf(state));
    }
    const QString& description = envelope.ServiceResultDescription;
    if (states.empty())
        return takeRefusal(record, description);

    const State& state = states.front();
    const bool isDispatch = kind == dteDespatch;
    const QString reason = isDispatch || state.StatusDescription.isEmpty() ? description : state.StatusDescription;
    const QString processed = (isDispatch ? "irsaliye" : "fatura") + QString(" daha önce işlenmiştir");
    if (!lowerTurkish(description).contains(processed))
        return takeRefusal(record, reason);
    return takeDuplicate(record, acceptanceOf(state), holderOfNumber(kind, receiptId, state.*number), reason);
}

QString takeArchiveReply(SendRecord& record, const invoices::EArchiveStateResult& reply) {
    if (refused(reply) && reply.Invoices.empty())
        return takeRefusal(record, reply.ServiceResultDescription);

    QStringList problems;
    bool accepted = false;
    listedDocument(reply.Invoices);
    for (const invoices::InvoiceStateResult& state : reply.Invoices) {
        if (refused(state)) {
            problems << state.ServiceResultDescription + "Referans No (" + state.ReferenceNo + ")";
        } else if (isPlaceholder(state.UUID)) {
            problems << "Hatalı UID :" + state.UUID;
        } else if (problems.isEmpty()) {
            const QString number = state.InvoiceId.trimmed().isEmpty() ? state.ReferenceNo : state.InvoiceId;
            record.markSent({state.UUID, number, reply.InstanceIdentifier, SendRecord::Null});
            accepted = true;
        }
    }
    if (problems.isEmpty())
        return Sent;
    // Under a placeholder UUID the invoice may have been taken all the same, so it keeps its claim.
    if (!accepted && refused(reply.Invoices.front()))
        record.release();
    if (!reply.ServiceResultDescription.isEmpty())
        problems << "(" + reply.ServiceResultDescription + ")";
    return "* Hata : [ \r" + problems.join(",\r\n") + " ]";
}

QString takeReceiptReply(SendRecord& record, const receipts::ReceiptPackResult& reply) {
    if (refused(reply))
        return takeRefusal(record, reply.ServiceResultDescription);
    const receipts::ReceiptInfoResult& receipt = listedDocument(reply.Receipts);
    if (refused(receipt))
        return takeRefusal(record, receipt.ServiceResultDescription);
    return takeAcceptance(record,
                          {.uuid = receipt.UUID, .number = receipt.ReceiptId, .state = receipt.StatusDescription});
}

} // namespace

bool TdmDTP::confirmUnanswered(TDocumentType kind, SendRecord& record) {
    return confirmArrival(kind, record.uuid(), record);
}

bool TdmDTP::confirmArrival(TDocumentType kind, SendRecord& record) { return confirmArrival(kind, UID, record); }

/// A document to the trial mailbox is built and kept, but not sent.
QString TdmDTP::hold(const Outgoing& document) { return document.alias.contains(TrialAlias) ? Sent : QString(); }

QString TdmDTP::failed(const Outgoing& document, const QString& reason) {
    return sendFailure(kindOf(document.kind).displayName + " Gönderim(SendeDocumentData) hatası : " + reason);
}

QString TdmDTP::post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) {
    const TDocumentType kind = document.kind;
    if (kind == dteArchiveInvoice) {
        return takeArchiveReply(
            record, call(kind, invoices::SendEArchiveData{.FileType = invoices::File::UBL, .InvoiceRawData = ubl}));
    }
    if (kind == dteGrowers) {
        return takeReceiptReply(record, call(kind, receipts::SendReceiptData{.FileType = receipts::File::UBL,
                                                                             .ReceiptRawData = ubl,
                                                                             .MapCode = "-1"}));
    }
    if (kind == dteDespatch) {
        const auto reply = call(kind, despatches::SendDespatchData{.FileType = despatches::FileType::UBL,
                                                                   .despatchRawData = ubl,
                                                                   .ReceiverPostboxName = document.alias});
        return takeEnvelope(record, kind, document.receiptId, reply, reply.Despatches,
                            &despatches::DespatchStateResult::DespatchId);
    }
    const auto reply =
        call(kind, invoices::SendUBLInvoice{.InvoiceRawData = ubl, .ReceiverPostBoxName = document.alias});
    return takeEnvelope(record, kind, document.receiptId, reply, reply.Invoices,
                        &invoices::InvoiceStateResult::InvoiceId);
}

bool TdmDTP::confirmArrival(TDocumentType kind, const QString& uuid, SendRecord& record) {
    const DocumentState state = askState(kind, uuid);
    if (!state.refusal.isEmpty() || state.lost)
        return false;
    record.markSent({uuid, state.number});
    record.storeState(state.code, state.text, false);
    return true;
}

} // namespace kavrel
