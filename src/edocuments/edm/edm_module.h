#pragma once

#include "edocuments/edm/common_messages.h"
#include "edocuments/providers/sending_module.h"

namespace kavrel {

class SendRecord;

/// The module of the integrator EDM. Invoices and e-archive invoices go to one service, dispatches to another, each
/// with its own address and session; producer receipts have none.
class TdmEDM : public TdataModuleSending {
public:
    /// The kind's cached ticket, or else that of a new log-in; empty when the log-in failed, which it has said.
    /// Raises without an address.
    QString GetTicket(TDocumentType kind, bool offline = false);
    QString GetNewTicket(TDocumentType kind);

    // edm_sending.cpp
    /// EDM offers neither through this module.
    QString CheckEnvelopeState(int) { return {}; }
    QString CancelInvoice(const QString&) { return {}; }
    QString SendInvoiceAsEmail(const QString&, const QString&, const QString&, const QString&) override { return {}; }

    // edm_states.cpp
    QString CheckeDocumentState(int receiptId, TDocumentType kind) override;
    QString CheckEArchiveInvoiceState(int receiptId) override;
    QString AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind) override;
    /// A dispatch's `uuid` may be followed by ";" and a template code.
    QString RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                           const QString& receiverTaxNo, const QString& number, TDocumentType kind) override;

    // edm_incoming.cpp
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

    QDate StartDate, EndDate;

    /// What a request's header is for.
    enum class HeaderUse { LogIn, StateQuery, Work };
    /// `transaction` is the document's UUID when it is sent; empty takes a new one.
    edm::REQUEST_HEADERType requestHeader(TDocumentType kind, HeaderUse use, const QString& transaction = {}) const;

    /// Calls the service of the kind: dispatches have their own, the others share the invoices'.
    template <class Request>
    typename Request::Reply call(TDocumentType kind, const Request& request) {
        return serviceOf(kind)->call(request);
    }

private:
    struct SentState {
        QString state, text, envelope;
        bool known() const { return !state.trimmed().isEmpty() && state != "UNKNOWN"; }
        bool lost() const;
    };

    std::unique_ptr<soap::Client> serviceOf(TDocumentType kind);
    void useServiceOf(TDocumentType kind);
    QString OpenSession(TDocumentType kind);
    /// Logs in unless the kind has a ticket.
    const QString& ticketOf(TDocumentType kind);

    QString refuseOpened(const Outgoing& document) override;
    bool hasSession(TDocumentType kind) override { return !ticketOf(kind).isEmpty(); }
    bool confirmArrival(TDocumentType kind, SendRecord& record) override;
    QString hold(const Outgoing& document) override;
    QString post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) override;
    QString failed(const Outgoing& document, const QString& reason) override;
    SentState askState(TDocumentType kind, const QString& uuid, const QString& number);

    QString answer(const QString& uuid, const QString& status, const QString& reason, TDocumentType kind);
    /// The first document of a download.
    QByteArray download(TDocumentType kind, const QString& uuid, edm::ContentType content, TeDocDirection direction);
};

namespace edm {

/// "Hata : 12 / Geçersiz oturum"; empty for a success, and for a reply without a return block.
template <class Reply>
QString refusalOf(const Reply& reply) {
    if (!reply.REQUEST_RETURN || reply.REQUEST_RETURN->RETURN_CODE == 0)
        return {};
    const auto& warnings = reply.REQUEST_RETURN->WARNINGS;
    return QString("Hata : %1 / ").arg(reply.REQUEST_RETURN->RETURN_CODE) +
           (warnings.empty() ? QString() : warnings.front());
}

} // namespace edm
} // namespace kavrel
