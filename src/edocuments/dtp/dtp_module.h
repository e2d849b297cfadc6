#pragma once

#include "core/messages/dialogs.h"
#include "edocuments/dtp/common_messages.h"
#include "edocuments/providers/sending_module.h"

namespace kavrel {

class SendRecord;

/// The module of the integrator DTP. Invoices, dispatches and producer receipts each have a service of their own,
/// with its own address and log-in.
class TdmDTP : public TdataModuleSending {
public:
    /// The kind's cached ticket, or else that of a new log-in; empty after a warning. Raises without an address.
    QString GetTicket(TDocumentType kind, bool offline = false);
    QString GetNewTicket(TDocumentType kind);

    // dtp_sending.cpp

    // dtp_states.cpp
    QString CheckeDocumentState(int receiptId, TDocumentType kind) override;
    QString CheckEArchiveInvoiceState(int receiptId) override;
    QString AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind) override;
    /// A dispatch's `uuid` may be followed by ";" and a template code.
    QString RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                           const QString& receiverTaxNo, const QString& number, TDocumentType kind) override;
    QString CancelInvoice(const QString& uuid);
    QStringList GetAvaliableApplicationResponses(TDocumentType kind);
    /// DTP mails no invoices.
    QString SendInvoiceAsEmail(const QString&, const QString&, const QString&, const QString&) override { return {}; }

    // dtp_incoming.cpp
    int GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) override;
    int GetEArchiveInvoicesByDate(const QDateTime& from, const QDateTime& to) override;

    // dtp_downloads.cpp
    int GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) override;
    QString GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString& type,
                                  const QString& direction) override;
    QString GeteDocument(const QString& uuid, const QString& file, const QDateTime& from, const QDateTime& to,
                         Component* desk) override;
    int LoadEkleBelge(const QString& file, Component* desk) override;

    // dtp_users.cpp
    DataSet* GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) override;
    DataSet* GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool reload,
                                 const TDocumentsType& kinds) override;

private:
    /// What DTP knows of a document that the company sent.
    struct DocumentState {
        QString refusal; ///< empty when DTP answered the question
        int code = 0;
        QString text, number;
        bool lost = false; ///< it will never reach its receiver
    };

    /// Logs in unless the kind has a ticket.
    const QString& ticketOf(TDocumentType kind);
    void useServiceOf(TDocumentType kind);
    std::unique_ptr<soap::Client> serviceOf(TDocumentType kind);

    /// Calls the kind's service with the kind's ticket.
    template <class Request>
    typename Request::Reply call(TDocumentType kind, Request request) {
        request.Ticket = ticketOf(kind);
        if constexpr (requires { request.CorporateCode; })
            request.CorporateCode = WSCorporateCode;
        return serviceOf(kind)->call(request);
    }

    DocumentState askState(TDocumentType kind, const QString& uuid);
    QString checkState(int receiptId, TDocumentType kind);

    bool hasSession(TDocumentType kind) override { return !ticketOf(kind).isEmpty(); }
    /// The unanswered document is asked for by the UUID it was claimed under, the claimed one by `UID`.
    bool confirmUnanswered(TDocumentType kind, SendRecord& record) override;
    bool confirmArrival(TDocumentType kind, SendRecord& record) override;
    QString hold(const Outgoing& document) override;
    QString post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) override;
    QString failed(const Outgoing& document, const QString& reason) override;
    bool confirmArrival(TDocumentType kind, const QString& uuid, SendRecord& record);

    void addAliases(TDocumentType kind, const QString& taxNo, const QString& startDate);
};

namespace dtp {

template <class Reply>
bool refused(const Reply& reply) {
    return reply.ServiceResult == Result::Error;
}

/// "(12) Belge bulunamadı"
template <class Reply>
QString refusalOf(const Reply& reply) {
    return QString("(%1) ").arg(reply.ErrorCode) + reply.ServiceResultDescription;
}

/// Runs the work. An error is shown after `heading`, and gives `onError`.
template <class Answer, class Work>
Answer showingErrors(const QString& heading, Answer onError, Work work) {
    try {
        return work();
    } catch (const Error& error) {
        MsgUyar(heading + " : " + error.message(), mtError);
        return onError;
    }
}

} // namespace dtp
} // namespace kavrel
