#include "edocuments/edm/despatch_messages.h"
#include "edocuments/edm/edm_module.h"
#include "edocuments/edm/invoice_messages.h"
#include "edocuments/sending/send_record.h"

namespace kavrel {

using namespace edm;

namespace {

const QString Sent = "ok";
const QString TrialAlias = "test@etiket";

/// What EDM answered of one document it was given.
struct Answered {
    QString uuid, number, envelope;
};

template <class Document>
std::vector<Answered> answeredOf(const std::vector<Document>& documents) {
    std::vector<Answered> answered;
    for (const Document& document : documents) {
        answered.push_back({document.UUID.value_or(QString()), document.ID.value_or(QString()),
                            document.HEADER ? document.HEADER->ENVELOPE_IDENTIFIER.value_or(QString()) : QString()});
    }
    return answered;
}

/// The header and the parties of a send, which the two services share.
template <class Header>
Header sendHeader(const tEProvider& provider, const QString& receiverTaxNo, const QString& alias, bool archive) {
    Header header{.SENDER = provider.GetTCKVKN(), .RECEIVER = receiverTaxNo, .FROM = provider.Etiket, .TO_ = alias};
    header.EARCHIVE = archive;
    return header;
}

PARTY partyOf(const std::optional<QString>& taxNo, const std::optional<QString>& alias) {
    return {.vkn = taxNo, .alias = alias};
}

} // namespace

QString TdmEDM::refuseOpened(const Outgoing& document) {
    if (document.kind == dteGrowers)
        return sendFailure("EDM ile e-Müstahsil makbuzu gönderilemez; makbuz gönderilmedi.");
    return {};
}

/// A document to the trial mailbox is built and kept, but not sent.
QString TdmEDM::hold(const Outgoing& document) { return document.alias.contains(TrialAlias) ? Sent : QString(); }

QString TdmEDM::failed(const Outgoing&, const QString& reason) {
    RErrMsg about;
    about.Add(UID, true);
    about.Add(ReceiptNo);
    return eMsgAnalysis(sendFailure(reason), about, false);
}

QString TdmEDM::post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) {
    const TDocumentType kind = document.kind;
    const QString receiverTaxNo = AliciVKN;
    const bool toDrafts = Provider->DocSendToDraft && kind != dteArchiveInvoice;
    const REQUEST_HEADERType header = requestHeader(kind, HeaderUse::Work, UID);
    const base64Binary content{.Text = ubl};

    QString refusal;
    std::vector<Answered> answered;
    const auto take = [&](const auto& reply, const auto& documents) {
        refusal = refusalOf(reply);
        answered = answeredOf(documents);
    };
    if (kind == dteDespatch) {
        const despatches::DESPATCH sent{
            .UUID = UID,
            .ID = ReceiptNo,
            .HEADER = sendHeader<despatches::HEADER>(*Provider, receiverTaxNo, document.alias, false),
            .CONTENT = content};
        const PARTY sender = partyOf(sent.HEADER->SENDER, sent.HEADER->FROM);
        const PARTY receiver = partyOf(sent.HEADER->RECEIVER, sent.HEADER->TO_);
        if (toDrafts) {
            const auto reply = call(kind, despatches::LoadDespatchRequest{
                                              .REQUEST_HEADER = header,
                                              .DESPATCH = {sent},
                                              .SENDER = sender,
                                              .RECEIVER = receiver,
                                          });
            take(reply, reply.DESPATCH);
        } else {
            const auto reply = call(kind, despatches::SendDespatchRequest{
                                              .REQUEST_HEADER = header,
                                              .SENDER = sender,
                                              .RECEIVER = receiver,
                                              .DESPATCH = {sent},
                                          });
            take(reply, reply.DESPATCH);
        }
    } else {
        const invoices::INVOICE sent{
            .UUID = UID,
            .ID = ReceiptNo,
            .HEADER = sendHeader<invoices::HEADER>(*Provider, receiverTaxNo, document.alias, kind == dteArchiveInvoice),
            .CONTENT = content};
        const PARTY sender = partyOf(sent.HEADER->SENDER, sent.HEADER->FROM);
        const PARTY receiver = partyOf(sent.HEADER->RECEIVER, sent.HEADER->TO_);
        if (toDrafts) {
            const auto reply = call(kind, invoices::LoadInvoiceRequest{
                                              .REQUEST_HEADER = header,
                                              .INVOICE = {sent},
                                              .SENDER = sender,
                                              .RECEIVER = receiver,
                                          });
            take(reply, reply.INVOICE);
        } else {
            const auto reply = call(kind, invoices::SendInvoiceRequest{
                                              .REQUEST_HEADER = header,
                                              .SENDER = sender,
                                              .RECEIVER = receiver,
                                              .INVOICE = {sent},
                                          });
            take(reply, reply.INVOICE);
        }
    }

    const auto thisDocument = std::ranges::find_if(answered, [&](const Answered& one) { return one.uuid == UID; });
    // A sent e-archive invoice has no state; the others have an empty one.
    const SendRecord::Written state = kind == dteArchiveInvoice ? SendRecord::Null : SendRecord::Written(QString());
    if (!refusal.isEmpty()) {
        // EDM refuses a document that it already has; under this UUID that is the one it took before.
        if (refusal.contains("tekrar göndermeye çalıştınız") && thisDocument != answered.end()) {
            record.markSent({thisDocument->uuid, thisDocument->number, thisDocument->envelope, state});
            return sendFailure(refusal);
        }
        record.release();
        const QString number = answered.empty() ? QString() : answered.front().number;
        return sendFailure(refusal + (number.isEmpty() ? QString() : holderOfNumber(kind, document.receiptId, number)));
    }
    if (answered.empty())
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge yok.");
    const Answered& taken = thisDocument != answered.end() ? *thisDocument : answered.front();
    return keepAcceptance(record, taken.uuid, taken.number, taken.envelope, state);
}

} // namespace kavrel
