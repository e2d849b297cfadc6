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

QString TdmEDM::send(const Outgoing& document) try {
    const TDocumentType kind = document.kind;
    DocumentType = kind;
    FileTag = kindOf(kind).fileTag;
    MusteriAlias = document.alias;
    if (MakeDocumentQuery(document.receiptId, document.scenario, document.offline, kind).isEmpty())
        return {};
    if (kind == dteGrowers)
        return sendFailure("EDM ile e-Müstahsil makbuzu gönderilemez; makbuz gönderilmedi.");

    SendRecord record(kind, document.receiptId);
    if (record.wasSent() || (record.isUnanswered() && document.offline))
        return sendFailure("Bu belge daha önce gönderilmiş.");
    if (!document.offline && ticketOf(kind).isEmpty())
        return sendFailure("Entegratörde oturum açılamadığı için belge gönderilmedi.");
    if (record.isUnanswered() && confirmArrival(kind, record))
        return Sent;

    try {
        const QString ettn =
            record.isUnanswered() || document.existingEttn.isEmpty() ? record.uuid() : document.existingEttn;
        Bytes = GenerateEDocumentByte_Data(document.receiptId, document.scenario, kind, document.offline, ettn);
    } catch (const Error& error) {
        return sendFailure("UBL belge oluşturulamadı. (Hata : " + error.message() + ")");
    }
    if (document.offline)
        return prepareOffline(kind, record);
    if (document.alias.contains(TrialAlias) || isSendingSwitchedOff())
        return Sent;
    return deliver(document, record);
} catch (const Error& error) {
    RErrMsg about;
    about.Add(UID, true);
    about.Add(ReceiptNo);
    return eMsgAnalysis(sendFailure(error.message()), about, false);
}

QString TdmEDM::deliver(const Outgoing& document, SendRecord& record) {
    return deliverOnce(document.kind, record,
                       {.post = [&](SendRecord& claimed) { return post(document, claimed); },
                        .confirmArrival = [&](SendRecord& claimed) { return confirmArrival(document.kind, claimed); }});
}

QString TdmEDM::post(const Outgoing& document, SendRecord& record) {
    const TDocumentType kind = document.kind;
    const QString receiverTaxNo = AliciVKN;
    const bool toDrafts = Provider->DocSendToDraft && kind != dteArchiveInvoice;
    const REQUEST_HEADERType header = requestHeader(kind, HeaderUse::Work, UID);
    const base64Binary content{.Text = Bytes};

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
            .HEADER = sendHeader<despatches::HEADER>(*Provider, receiverTaxNo, MusteriAlias, false),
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
            .HEADER = sendHeader<invoices::HEADER>(*Provider, receiverTaxNo, MusteriAlias, kind == dteArchiveInvoice),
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
    if (!refusal.isEmpty()) {
        // EDM refuses a document that it already has; under this UUID that is the one it took before.
        if (refusal.contains("tekrar göndermeye çalıştınız") && thisDocument != answered.end()) {
            record.markSent({thisDocument->uuid, thisDocument->number, thisDocument->envelope});
            return sendFailure(refusal);
        }
        record.release();
        const QString number = answered.empty() ? QString() : answered.front().number;
        return sendFailure(refusal + (number.isEmpty() ? QString() : holderOfNumber(kind, document.receiptId, number)));
    }
    if (answered.empty())
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge yok.");
    const Answered& taken = thisDocument != answered.end() ? *thisDocument : answered.front();
    return keepAcceptance(record, taken.uuid, taken.number, taken.envelope);
}

} // namespace kavrel
