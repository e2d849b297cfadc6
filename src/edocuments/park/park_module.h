#pragma once

#include "edocuments/park/despatch_messages.h"
#include "edocuments/providers/sending_module.h"

namespace kavrel {

class SendRecord;

/// The module of the integrator Park. E-invoices go to its integration service, e-archive invoices to its
/// e-archive service and dispatches to its e-despatch service, each with its own session; producer receipts are
/// only prepared off-line.
class TdmPark : public TdataModuleSending {
public:
    // park_module.cpp

    /// Logs in for the kind on a new client of its service: the new session id, or empty when that failed, which it
    /// has said.
    QString GetSessionID(TDocumentType kind);
    QString GetNewSessionID(TDocumentType kind);
    /// The registered mailboxes of a number; with an empty `session`, that of the kind's log-in. Raises.
    park::UserList isGIBUser(const QString& taxNo, const QString& session, TDocumentType kind);
    park::UserList isGIBUserDespatch(const QString& taxNo, const QString& session, TDocumentType kind);
    /// Park offers neither through this module.
    QString CheckEnvelopeState(int) { return {}; }
    QString CancelInvoice(const QString&) { return {}; }
    QString SendInvoiceAsEmail(const QString&, const QString&, const QString&, const QString&) override { return {}; }

    // park_sending.cpp

    // park_states.cpp
    QString CheckeDocumentState(int receiptId, TDocumentType kind) override;
    QString CheckEArchiveInvoiceState(int receiptId) override;
    QString AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind) override;
    QString RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                           const QString& receiverTaxNo, const QString& number, TDocumentType kind) override;

    // park_incoming.cpp
    int GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) override;
    int GetEArchiveInvoicesByDate(const QDateTime& from, const QDateTime& to) override;
    QString GeteDocument(const QString& uuid, const QString& file, const QDateTime& from, const QDateTime& to,
                         Component* desk) override;
    int GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) override;
    QString GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString& type,
                                  const QString& direction) override;
    DataSet* GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool reload,
                                 const TDocumentsType& kinds) override;
    DataSet* GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) override;
    int LoadEkleBelge(const QString& file, Component* desk) override;
    /// Park answers none through this module.
    QStringList GetAvaliableApplicationResponses() const { return {}; }
    /// Into the incoming lists, with what the books say of each document.
    void InvoiceToTmpTable(const park::InvoiceList& invoices, Component* desk);
    void DespatchToTmpTable(const park::despatch::GetDespatchAdviceResponse& dispatches, Component* desk);

    /// The head of a request of the integration or e-despatch service; without `compressed`, only the session.
    park::REQUEST_HEADERType requestHeader(TDocumentType kind, std::optional<QString> compressed = QString("N")) const;
    park::archive::REQUEST_HEADERType archiveHeader(const QString& compressed) const;

    /// Calls the kind's service on its client, which it makes when the module has none yet.
    template <class Request>
    typename Request::Reply call(TDocumentType kind, const Request& request) {
        return clientOf(kind).call(request);
    }
    /// Calls the e-archive service; an e-archive session opened on the integration service is good for it too.
    template <class Request>
    typename Request::Reply callArchive(const Request& request) {
        return clientOf(dteArchiveInvoice, true).call(request);
    }

    /// The kind's session, logging in when it has none; empty when that failed.
    const QString& sessionOf(TDocumentType kind);
    /// Runs `work` again after a new log-in while Park says that the session has expired.
    template <class Work>
    auto renewingSession(TDocumentType kind, Work work) {
        for (int attempt = 1;; ++attempt) {
            try {
                return work();
            } catch (const Error& error) {
                if (attempt == LogInAttempts || !isExpiredSession(error.message()))
                    throw;
                eDocumentAuthorization(kind).clear();
            }
        }
    }

private:
    static constexpr int LogInAttempts = 3;
    static bool isExpiredSession(const QString& text);

    /// The address of the kind's service from the settings, and the account's log-in. Raises without an address.
    void useServiceOf(TDocumentType kind);
    soap::Client& clientOf(TDocumentType kind, bool archiveService = false);
    std::unique_ptr<soap::Client> newClient(TDocumentType kind, bool archiveService);

    /// A producer receipt is only prepared: it goes out without a session, and nothing of it is asked for.
    bool hasSession(TDocumentType kind) override;
    bool confirmUnanswered(TDocumentType kind, SendRecord& record) override;
    /// Park answers a document that could not be built with the reason alone.
    QString unbuilt(const QString& reason) override { return reason; }
    QString hold(const Outgoing& document) override;
    QString post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) override;
    QString failed(const Outgoing& document, const QString& reason) override;
    QString postArchive(const QByteArray& ubl, SendRecord& record);
    QString postDespatch(const Outgoing& document, const QByteArray& ubl, SendRecord& record);
    /// Records what Park took, with its transaction number.
    QString accepted(SendRecord& record, const QString& number, qint64 transaction);
    bool confirmArrival(TDocumentType kind, SendRecord& record) override;

    QString FetchDocumentContent(const QString& uuid, const QString& file, TDocumentType kind, const QString& direction,
                                 const QString& content);
    QString answer(const QString& uuid, const QString& number, const QString& status, const QString& reason,
                   TDocumentType kind);

    std::unique_ptr<soap::Client> Servis, eArchiveService, eDespatchService;
};

} // namespace kavrel
