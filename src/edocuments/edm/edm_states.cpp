// What became of the documents that the company sent, and its answers to those that it received.
#include "core/edocuments/notices.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "edocuments/edm/despatch_messages.h"
#include "edocuments/edm/edm_module.h"
#include "edocuments/edm/invoice_messages.h"
#include "edocuments/sending/send_record.h"

namespace kavrel {

using namespace edm;

namespace {

/// The state of a document that EDM cancelled.
const QString Cancelled = "CANCELLED - SUCCEED";

QString kindLabel(TDocumentType kind) {
    return kind == dteDespatch ? "e-Irsaliye" : kind == dteArchiveInvoice ? "e-Arsiv Fatura" : "e-Fatura";
}

} // namespace

bool TdmEDM::SentState::lost() const { return state == Cancelled || state.contains("FAIL"); }

/// By the document's UUID, which is its own; only a document without one is asked by its number.
TdmEDM::SentState TdmEDM::askState(TDocumentType kind, const QString& uuid, const QString& number) {
    const std::optional<QString> byUuid = uuid.isEmpty() ? std::nullopt : std::optional(uuid);
    const std::optional<QString> byNumber = uuid.isEmpty() ? std::optional(number) : std::nullopt;
    const REQUEST_HEADERType header = requestHeader(kind, HeaderUse::StateQuery);
    if (kind == dteDespatch) {
        const auto reply = call(kind, despatches::GetDespatchStatusRequest{
                                          .REQUEST_HEADER = header, .DESPATCH = {{.UUID = byUuid, .ID = byNumber}}});
        if (!reply.DESPATCH_STATUS)
            throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge durumu yok.");
        const auto& state = *reply.DESPATCH_STATUS;
        return {state.STATUS.value_or(QString()), state.STATUS_DESCRIPTION.value_or(QString()),
                state.ENVELOPE_IDENTIFIER.value_or(QString())};
    }
    const auto reply = call(kind, invoices::GetInvoiceStatusRequest{.REQUEST_HEADER = header,
                                                                    .INVOICE = {{.UUID = byUuid, .ID = byNumber}}});
    if (!reply.INVOICE_STATUS)
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge durumu yok.");
    const auto& state = *reply.INVOICE_STATUS;
    return {state.STATUS.value_or(QString()), state.STATUS_DESCRIPTION.value_or(QString()),
            state.ENVELOPE_IDENTIFIER.value_or(QString())};
}

bool TdmEDM::confirmArrival(TDocumentType kind, SendRecord& record) {
    SentState state;
    try {
        state = askState(kind, record.uuid(), {});
    } catch (const soap::CallError& error) {
        if (error.kind == soap::CallError::Kind::Unanswered)
            throw;
        return false; // EDM does not know the document
    }
    if (!state.known() || state.lost())
        return false;
    record.markSent({record.uuid(), {}, state.envelope, state.state});
    return true;
}

QString TdmEDM::CheckeDocumentState(int receiptId, TDocumentType kind) {
    if (kind != dteInvoice && kind != dteDespatch)
        return {};
    try {
        SendRecord record(kind, receiptId);
        UID = record.uuid();
        if (UID.isEmpty())
            return "Hata : Belge entegratöre gönderilmemiş.";
        if (ticketOf(kind).isEmpty())
            return "Hata : Entegratörde oturum açılamadı.";
        const SentState state = askState(kind, UID, record.number());
        if (!state.known())
            return "Hata : Entegratör belgenin durumunu bildirmedi. " + state.text;
        const QString text = EDocStatusText(state.state, kindLabel(kind));
        // The envelope is written when EDM names one; a document whose send went unanswered is sent after all.
        if (!state.lost() && (record.isUnanswered() || !state.envelope.isEmpty()))
            record.markSent({UID,
                             {},
                             state.envelope.isEmpty() ? SendRecord::AsBefore : SendRecord::Written(state.envelope),
                             state.state});
        record.storeState(state.state, text, state.state == Cancelled);
        return "Durumu : " + state.state + " " + text;
    } catch (const Error& error) {
        MsgUyar(QString("CheckeDocumentState : %1 UID : (%2) e-Belge Ref ID : (%3)")
                    .arg(error.message(), UID)
                    .arg(receiptId),
                mtWarning);
        return {};
    }
}

QString TdmEDM::CheckEArchiveInvoiceState(int receiptId) {
    DocumentType = dteArchiveInvoice;
    try {
        SendRecord record(dteArchiveInvoice, receiptId);
        UID = record.uuid();
        if (UID.isEmpty())
            return "Hata : Belge entegratöre gönderilmemiş.";
        if (ticketOf(dteArchiveInvoice).isEmpty())
            return "Hata : Entegratörde oturum açılamadı.";
        const SentState state = askState(dteArchiveInvoice, UID, {});
        if (!state.state.contains("SUCCEED") && !state.state.contains("RECEIVE"))
            return "Hata : (" + state.state + ") " + state.text;
        static const QStringList recorded{"SEND", "LOAD", "CANCELLED", "RECEIVE"};
        if (std::ranges::none_of(recorded, [&](const QString& word) { return state.state.contains(word); }))
            return {};
        const QString text = EDocStatusText(state.state, kindLabel(dteArchiveInvoice));
        if (record.isUnanswered() && state.state != Cancelled)
            record.markSent({UID, {}, record.uuid(), state.state});
        record.storeState(state.state, text, state.state == Cancelled);
        return "Durumu : " + state.state + " " + text;
    } catch (const Error& error) {
        MsgUyar("CheckeDocumentState : " + error.message(), mtError);
        return {};
    }
}

QString TdmEDM::answer(const QString& uuid, const QString& status, const QString& reason, TDocumentType kind) {
    UID = uuid;
    if (ticketOf(kind).isEmpty())
        return "Hata : Entegratörde oturum açılamadı; yanıt gönderilmedi.";
    const REQUEST_HEADERType header = requestHeader(kind, HeaderUse::Work);
    if (kind == dteDespatch) {
        return refusalOf(
            call(kind, despatches::SendDespatchResponseWithServerSignRequest{
                           .REQUEST_HEADER = header, .DESPATCHLINERESPONSE = {{.UUID = uuid, .STATUS = status}}}));
    }
    // An acceptance says so; a rejection gives its reason.
    const QString description = status == "KABUL"            ? QString("Belge kabul edildi.")
                                : reason.trimmed().isEmpty() ? QString("Belge kabul edilmedi")
                                                             : reason;
    return refusalOf(call(kind, invoices::SendInvoiceResponseWithServerSignRequest{.REQUEST_HEADER = header,
                                                                                   .STATUS = status,
                                                                                   .INVOICE = {{.UUID = uuid}},
                                                                                   .DESCRIPTION = {description}}));
}

QString TdmEDM::AcceptDocument(const QString& uuid, const QString&, TDocumentType kind) {
    DocumentAccepted = false;
    if (kind == dteGrowers)
        return "Hata : EDM ile e-Müstahsil makbuzu yanıtlanamaz.";
    try {
        const QString refusal = answer(uuid, "KABUL", {}, kind);
        if (!refusal.isEmpty())
            return refusal;
        DocumentAccepted = true;
        UpdateDocumentStatus(uuid, "KABUL", "KABUL:" + ServerDate().toString("yyyyMMdd"), kind);
        return kind == dteDespatch ? "İrsaliye Başarı İle kabul Edildi" : "Fatura Başarı İle kabul Edildi";
    } catch (const Error& error) {
        RErrMsg about;
        about.Add(UID, true);
        about.Add(ReceiptNo);
        return eMsgAnalysis("AcceptDocument : " + error.message(), about, false);
    }
}

QString TdmEDM::RejectDocument(const QString& uuid, const QString& reason, const QString&, const QString&,
                               const QString&, TDocumentType kind) {
    if (kind == dteGrowers)
        return "Hata : EDM ile e-Müstahsil makbuzu yanıtlanamaz.";
    const QString id = uuid.section(';', 0, 0);
    try {
        const QString refusal = answer(id, "RED", reason, kind);
        if (!refusal.isEmpty())
            return refusal;
        UpdateDocumentStatus(id, "RED", "RED:" + ServerDate().toString("yyyyMMdd") + ":" + reason, kind);
        return kind == dteDespatch ? "İrsaliye Başarı İle Red Edildi" : "Fatura Başarı İle Red Edildi";
    } catch (const Error& error) {
        RErrMsg about;
        about.Add(UID, true);
        about.Add(ReceiptNo);
        return eMsgAnalysis("RejectDocument : " + error.message(), about, false);
    }
}

} // namespace kavrel
