#pragma once

#include "edocuments/ing/earchive_messages.h"
#include "edocuments/providers/sending_module.h"

namespace kavrel {

class SendRecord;

/// The module of the integrator ING, whose platform runs on FIT's services: e-invoices go to FIT's e-invoice service
/// and e-archive invoices to its e-archive service, each at the address of its account, with the account's user name
/// and password in an HTTP authorization header. FIT has no e-dispatch or producer receipt service.
class TdmING : public TdataModuleSending {
public:
    TdmING();

    // ing_sending.cpp
    QString CheckeDocumentState(int receiptId, TDocumentType kind) override;
    QString CheckEArchiveInvoiceState(int receiptId) override;
    DataSet* GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool reload,
                                 const TDocumentsType& kinds) override;
    DataSet* GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) override;

    // ing_incoming.cpp
    int GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) override;
    QString GeteDocument(const QString& uuid, const QString& file, const QDateTime& from, const QDateTime& to,
                         Component* desk) override;
    int LoadEkleBelge(const QString& file, Component* desk) override;
    /// 0 when the view was written to `file`; -1 after a failure that it has said.
    int GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) override;
    QString GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString& type,
                                  const QString& direction) override;
    QString AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind) override;
    QString RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                           const QString& receiverTaxNo, const QString& number, TDocumentType kind) override;
    /// Fills the incoming list from a saved answer of the invoice list.
    void LoadFaturaList(const QString& file, Component* desk);

    /// Where the next requests and, while `keepReplies`, the next answers are copied; an empty request copy goes to
    /// the query folder under the operation's name.

    QString _BeforeExecFileName, _AfterExecFileName;
    bool keepReplies = false;

    template <class Request>
    typename Request::Reply callInvoices(const Request& request) {
        return bind(false)->call(request);
    }
    template <class Request>
    typename Request::Reply callArchive(const Request& request) {
        return bind(true)->call(request);
    }

private:
    /// A client of the e-invoice or the e-archive service at its account's address. Raises without an address.
    std::unique_ptr<soap::Client> bind(bool archive);
    void copyRequest(const QString& operation, const QByteArray& request);
    void copyReply(const QByteArray& reply);
    /// The copies of an operation of the query folder, named with the module's class.
    void copiesAs(const QString& request, const QString& reply);

    QString take(const Outgoing& document) override;
    /// On-line, the document goes out zipped.
    QByteArray build(const Outgoing& document, const QString& ettn) override;
    QString deliver(const Outgoing& document, const QByteArray& package, SendRecord& record) override;
    QString post(const Outgoing& document, const QByteArray& package, SendRecord& record) override;
    bool confirmArrival(TDocumentType kind, SendRecord& record) override;
    QString failed(const Outgoing& document, const QString& reason) override;
};

} // namespace kavrel
