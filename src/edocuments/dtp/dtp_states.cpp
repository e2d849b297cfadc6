// What became of the documents that the company sent, and its answers to those that it received.
#include "core/session/clock.h"
#include "edocuments/dtp/despatch_messages.h"
#include "edocuments/dtp/dtp_module.h"
#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/dtp/receipt_messages.h"
#include "edocuments/sending/send_record.h"

namespace kavrel {

using namespace dtp;

namespace {

// The states of a document that has failed for good.
constexpr int Undeliverable = 49, DispatchUndeliverable = 34;

const QString CallFailed = "Hata : İşlem tamamlanamadı.";

template <class Reply>
QString errorOf(const Reply& reply) {
    return refused(reply) ? "Hata : " + refusalOf(reply) : QString();
}

template <class Reply>
QString errorOr(const Reply& reply, const QString& success) {
    return refused(reply) ? errorOf(reply) : success;
}

} // namespace

TdmDTP::DocumentState TdmDTP::askState(TDocumentType kind, const QString& uuid) {
    const auto stateOf = [](const auto& reply, int code, const QString& text, const QString& number) {
        return DocumentState{errorOf(reply), code, text, number, !refused(reply) && code == Undeliverable};
    };
    if (kind == dteInvoice) {
        const auto reply = call(kind, invoices::CheckInvoiceState{.UUID = uuid});
        return stateOf(reply, reply.StatusCode, reply.StatusDescription, reply.InvoiceId);
    }
    if (kind == dteArchiveInvoice) {
        const auto reply =
            call(kind, invoices::CheckEArchiveInvoiceState{.InvoiceNumber = uuid, .InvoiceNumberType = "UUID"});
        return stateOf(reply, reply.InvoiceStatusCode, reply.InvoiceStatusDescription, reply.InvoiceId);
    }
    if (kind == dteGrowers) {
        const auto reply = call(kind, receipts::CheckReceiptState{.UUID = uuid});
        return stateOf(reply, reply.StatusCode, reply.StatusDescription, reply.ReceiptId);
    }
    const auto reply =
        call(kind, despatches::CheckDespatchState{.UUID = uuid, .direction = despatches::Direction::Outgoing});
    DocumentState state = stateOf(reply, reply.StatusCode, reply.StatusDescription, reply.DespatchId);
    state.lost =
        reply.StatusCode == DispatchUndeliverable || reply.ServiceResultDescription.contains("İrsaliye bulunamadı!");
    return state;
}

QString TdmDTP::checkState(int receiptId, TDocumentType kind) {
    return showingErrors("CheckeDocumentState", CallFailed, [&] {
        SendRecord record(kind, receiptId);
        const DocumentState state = askState(kind, record.uuid());
        const bool answered = state.refusal.isEmpty();
        if (answered && record.isUnanswered())
            record.markSent({record.uuid(), state.number});
        // Only the dispatch service reports a state together with a refusal.
        if (answered || state.lost || (kind == dteDespatch && state.code != 0))
            record.storeState(state.code, state.text, state.lost);
        return answered ? QString("Durumu : %1 ").arg(state.code) + state.text : state.refusal;
    });
}

QString TdmDTP::CheckeDocumentState(int receiptId, TDocumentType kind) {
    return kind == dteArchiveInvoice ? QString() : checkState(receiptId, kind);
}

QString TdmDTP::CheckEArchiveInvoiceState(int receiptId) { return checkState(receiptId, dteArchiveInvoice); }

QString TdmDTP::AcceptDocument(const QString& uuid, const QString&, TDocumentType kind) {
    if (kind == dteGrowers)
        return {};
    DocumentAccepted = false;
    return showingErrors("AcceptInvoice", CallFailed, [&] {
        const auto answered = [this](const auto& reply, const QString& success) {
            DocumentAccepted = !refused(reply);
            return errorOr(reply, success);
        };
        if (kind != dteDespatch)
            return answered(call(kind, invoices::AcceptInvoice{.UUID = uuid}), "Fatura Başarı İle Kabul Edildi");
        return answered(call(kind, despatches::AcceptDespatch{.UUID = uuid, .Description = "Belge kabul edildi."}),
                        "İrsaliye Başarı İle Kabul Edildi");
    });
}

QString TdmDTP::RejectDocument(const QString& uuid, const QString& reason, const QString&, const QString&,
                               const QString&, TDocumentType kind) {
    if (kind == dteGrowers)
        return {};
    const QString id = uuid.section(';', 0, 0);
    const auto record = [&](const auto& reply, TDocumentType storedAs, const QString& noun) -> QString {
        if (refused(reply))
            return "Hata : " + reply.ServiceResultDescription;
        UpdateDocumentStatus(id, "RED", "RED:" + ServerDate().toString("yyyyMMdd") + ":" + reason, storedAs);
        return noun + " Başarı İle Red Edildi";
    };
    return showingErrors("RejectDocument", CallFailed, [&] {
        if (kind != dteDespatch)
            return record(call(kind, invoices::RejectInvoice{.UUID = id, .Description = reason}), dteInvoice, "Fatura");
        const despatches::RejectDespatch request{
            .UUID = id, .TemplateCode = uuid.section(';', 1), .Description = reason};
        return record(call(kind, request), dteDespatch, "İrsaliye");
    });
}

QString TdmDTP::CancelInvoice(const QString& uuid) {
    return showingErrors("CancelInvoice", CallFailed, [&] {
        const auto reply = call(dteInvoice, invoices::CancelInvoice{.UUID = uuid});
        return refused(reply) ? QString("Hata : " + reply.ServiceResultDescription) : "Fatura Başarı İle Vazgeçildi";
    });
}

QStringList TdmDTP::GetAvaliableApplicationResponses(TDocumentType kind) {
    return showingErrors("GetAvaliableApplicationResponses", QStringList(), [&] {
        const auto reply =
            call(kind == dteArchiveInvoice ? kind : dteInvoice, invoices::GetAvailableApplicationResponses{});
        return refused(reply) ? QStringList{reply.ServiceResultDescription}
                              : QStringList(reply.Invoices.begin(), reply.Invoices.end());
    });
}

} // namespace kavrel
