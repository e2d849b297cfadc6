// What became of the documents that the company sent, and its answers to those that it received.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/edocuments/notices.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "edocuments/park/park_module.h"
#include "edocuments/sending/send_record.h"

namespace kavrel {

using namespace park;

namespace {

const QString NotOffered = "Bu seçenek bu entegratörde aktif değildir!";
/// The state of a document that the revenue administration refused: it may be sent again.
constexpr int Refused = 49;

/// What Park says of one sent document.
struct SentState {
    bool found = false;
    QString state, text;
    int code = 0;
    bool lost() const { return code == Refused || state == "49"; }
};

qint64 transactionOf(TDocumentType kind, int receiptId) {
    return db()
        .scalar(QString("SELECT ISNULL(PARK_INTTXNID, 0) FROM %1 WHERE %2 AND RECEIPTID = :ID")
                    .arg(kindOf(kind).table, CompanyPeriodCond()),
                receiptId)
        .toInt64();
}

SentState stateOf(const despatch::DESPATCHADVICEHEADER& header) {
    return {true, header.STATUS.value_or(QString()), header.STATUS_DESCRIPTION.value_or(QString()),
            header.GIB_STATUS_CODE.value_or(0)};
}

} // namespace

bool TdmPark::confirmArrival(TDocumentType kind, SendRecord& record) {
    SentState state;
    try {
        if (kind == dteArchiveInvoice) {
            const auto reply = callArchive(archive::GetEArchiveInvoiceStatus{archive::GetEArchiveInvoiceStatusRequest{
                .REQUEST_HEADER = archiveHeader("N"), .UUID = {record.uuid()}}});
            if (!reply.INVOICE.empty() && reply.INVOICE.front().HEADER)
                state = {true, reply.INVOICE.front().HEADER->STATUS.value_or(QString())};
        } else if (kind == dteDespatch) {
            const auto reply =
                call(kind, despatch::GetDespatchAdviceStatus{despatch::GetDespatchAdviceStatusRequest{
                               .REQUEST_HEADER = requestHeader(kind, std::nullopt), .UUID = {record.uuid()}}});
            if (!reply.ERROR_TYPE && !reply.DESPATCHADVICE_STATUS.empty())
                state = stateOf(reply.DESPATCHADVICE_STATUS.front());
        } else {
            const auto reply = call(kind, GetInvoiceStatus{GetInvoiceStatusRequest{
                                              .REQUEST_HEADER = requestHeader(kind, std::nullopt),
                                              .INVOICE = INVOICE{.ID = record.number(), .UUID = record.uuid()}}});
            if (const auto& status = reply.INVOICE_STATUS; status && status->STATUS)
                state = {true, *status->STATUS, {}, status->GIB_STATUS_CODE.value_or(0)};
        }
    } catch (const soap::CallError& error) {
        if (error.kind == soap::CallError::Kind::Unanswered)
            throw;
        return false; // Park does not know the document
    }
    if (!state.found || state.lost())
        return false;
    record.markSent({record.uuid(), {}, record.uuid(), state.state});
    return true;
}

QString TdmPark::CheckeDocumentState(int receiptId, TDocumentType kind) {
    if (kind == dteGrowers)
        return NotOffered;
    if (kind == dteArchiveInvoice)
        return CheckEArchiveInvoiceState(receiptId);
    DocumentType = kind;
    const QString kindName = kindOf(kind).displayName;
    try {
        SendRecord record(kind, receiptId);
        UID = record.uuid();
        if (UID.isEmpty())
            return "Hata : Belge entegratöre gönderilmemiş.";
        return renewingSession(kind, [&]() -> QString {
            if (sessionOf(kind).isEmpty())
                return "Hata : Entegratörde oturum açılamadı.";
            SentState state;
            if (kind == dteDespatch) {
                park::REQUEST_HEADERType header = requestHeader(kind, std::nullopt);
                header.INTL_TXN_ID = transactionOf(kind, receiptId);
                const auto reply =
                    call(kind, despatch::GetDespatchAdviceStatus{
                                   despatch::GetDespatchAdviceStatusRequest{.REQUEST_HEADER = header, .UUID = {UID}}});
                if (reply.ERROR_TYPE)
                    return reply.ERROR_TYPE->ERROR_SHORT_DES.value_or(
                        QString("Hata : (%1)").arg(reply.ERROR_TYPE->ERROR_CODE));
                if (reply.DESPATCHADVICE_STATUS.empty()) {
                    // Park no longer knows it: it was taken back from the drafts, and may go again.
                    record.storeState(QString(), QString(), true);
                    return "Durumu : Belge taslaklardan iptal edilmiş.";
                }
                state = stateOf(reply.DESPATCHADVICE_STATUS.front());
            } else {
                const auto reply = call(kind, GetInvoiceStatus{GetInvoiceStatusRequest{
                                                  .REQUEST_HEADER = requestHeader(kind, std::nullopt),
                                                  .INVOICE = INVOICE{.ID = record.number(), .UUID = UID}}});
                if (!reply.INVOICE_STATUS)
                    return "Hata : Entegratör belgenin durumunu bildirmedi.";
                const INVOICE_STATUS& status = *reply.INVOICE_STATUS;
                state = {true, status.STATUS.value_or(QString()), status.STATUS_DESCRIPTION.value_or(QString()),
                         status.GIB_STATUS_CODE.value_or(0)};
            }
            const QString text = EDocStatusText(state.state, kindName);
            // A document whose send went unanswered has arrived after all.
            if (record.isUnanswered() && !state.lost())
                record.markSent({UID, {}, UID, state.state});
            record.storeState(state.state, text + " " + state.text, state.lost());
            return "Durumu : " + text + " " + state.state + " " + state.text;
        });
    } catch (const Error& error) {
        MsgUyar("CheckeDocumentState : " + EDocStatusText(error.message(), kindName), mtWarning);
        return {};
    }
}

QString TdmPark::CheckEArchiveInvoiceState(int receiptId) {
    DocumentType = dteArchiveInvoice;
    try {
        SendRecord record(dteArchiveInvoice, receiptId);
        UID = record.uuid();
        if (UID.isEmpty())
            return "Hata : Belge entegratöre gönderilmemiş.";
        if (sessionOf(dteArchiveInvoice).isEmpty())
            return "Hata : Entegratörde oturum açılamadı.";
        const auto reply = callArchive(archive::GetEArchiveInvoiceStatus{
            archive::GetEArchiveInvoiceStatusRequest{.REQUEST_HEADER = archiveHeader("N"), .UUID = {UID}}});
        if (!reply.REQUEST_RETURN || reply.REQUEST_RETURN->RETURN_CODE != 0) {
            if (!reply.ERROR_TYPE)
                return "Hata : Entegratör belgenin durumunu bildirmedi.";
            return QString("Hata : (%1) ").arg(reply.ERROR_TYPE->ERROR_CODE) +
                   reply.ERROR_TYPE->ERROR_SHORT_DES.value_or(QString());
        }
        if (reply.INVOICE.empty() || !reply.INVOICE.front().HEADER)
            return "Hata : Entegratör belgeyi bulamadı.";
        const archive::HEADER3& header = *reply.INVOICE.front().HEADER;
        const QString state = header.STATUS.value_or(QString()), text = header.STATUS_DESC.value_or(QString());
        const bool lost = state == "49";
        if (record.isUnanswered() && !lost)
            record.markSent({UID, {}, UID, state});
        record.storeState(state,
                          text + "-[ePosta Durumu : (" + header.EMAIL_STATUS.value_or(QString()) + ") - " +
                              header.EMAIL_STATUS_DESC.value_or(QString()) + "]",
                          lost);
        return "Durumu : " + state + " " + text;
    } catch (const Error& error) {
        MsgUyar("CheckeDocumentState : " + error.message(), mtError);
        return {};
    }
}

QString TdmPark::answer(const QString& uuid, const QString& number, const QString& status, const QString& reason,
                        TDocumentType kind) {
    UID = uuid;
    return renewingSession(kind, [&]() -> QString {
        if (sessionOf(kind).isEmpty())
            return "Hata : Entegratörde oturum açılamadı; yanıt gönderilmedi.";
        const auto reply = call(
            kind, SendInvoiceResponseWithServerSign{SendInvoiceResponseWithServerSignRequest{
                      .REQUEST_HEADER = requestHeader(kind, std::nullopt),
                      .STATUS = status,
                      .INVOICE = {INVOICE{.ID = number.isEmpty() ? std::nullopt : std::optional(number), .UUID = uuid}},
                      .DESCRIPTION = {reason}}});
        if (!reply.REQUEST_RETURN)
            return "Hata : Entegratör yanıtın alındığını bildirmedi.";
        if (reply.REQUEST_RETURN->RETURN_CODE != 0) {
            const auto& warnings = reply.REQUEST_RETURN->WARNINGS;
            return QString("Hata : %1 / ").arg(reply.REQUEST_RETURN->RETURN_CODE) +
                   (warnings.empty() ? QString() : warnings.front());
        }
        return {};
    });
}

QString TdmPark::AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind) {
    DocumentAccepted = false;
    if (kind != dteInvoice)
        return NotOffered;
    try {
        if (const QString refusal = answer(uuid, number, "KABUL", "Belge kabul edildi.", kind); !refusal.isEmpty())
            return refusal;
        DocumentAccepted = true;
        UpdateDocumentStatus(uuid, "KABUL", "KABUL:" + ServerDate().toString("yyyyMMdd"), kind);
        return "Fatura Başarı İle kabul Edildi";
    } catch (const Error& error) {
        return "AcceptInvoice : " + error.message();
    }
}

QString TdmPark::RejectDocument(const QString& uuid, const QString& reason, const QString&, const QString&,
                                const QString& number, TDocumentType kind) {
    if (kind != dteInvoice)
        return NotOffered;
    const QString id = uuid.section(';', 0, 0);
    try {
        const QString description = reason.trimmed().isEmpty() ? QString("Belge kabul edilmedi") : reason;
        if (const QString refusal = answer(id, number, "RED", description, kind); !refusal.isEmpty())
            return refusal;
        UpdateDocumentStatus(id, "RED", "RED:" + ServerDate().toString("yyyyMMdd") + ":" + reason, kind);
        return "Fatura Başarı İle Red Edildi";
    } catch (const Error& error) {
        return "RejectDocument : " + error.message();
    }
}

} // namespace kavrel
