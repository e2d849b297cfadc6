#pragma once

#include "edocuments/providers/sending_module.h"
#include "edocuments/qnb/connector_messages.h"

namespace kavrel {

class SendRecord;

/// The module of QNB Finansbank, whose code is "EFB": e-invoices go to its connector service, e-archive invoices to
/// its e-archive service. Every request carries the account's user name and password; there is no session.
class TdmFINANSBANK : public TdataModuleSending {
public:
    // qnb_sending.cpp
    QString SendeDocumentData(int receiptId, const QString& receiverTaxNo, const QString& alias,
                              const QString& scenario, TDocumentType kind, bool offline) override;
    QString SendEArchiveData(int receiptId, const QString& scenario, bool offline, const QString& existingEttn,
                             TDocumentType kind) override;
    QString CheckeDocumentState(int receiptId, TDocumentType kind) override;
    QString CheckEArchiveInvoiceState(int) override { return "Bu provider'da geçerli değildir!"; }
    /// What the connector knows of a sent document, by the identifier that sending gave it. 0 when it answered,
    /// 15 for a fault of the service.
    int GidenFaturaSorgula(const QString& belgeOid, rSorguYaniti& answer);
    QString CheckEnvelopeState(int) { return {}; }
    QString CancelInvoice(const QString&) { return {}; }
    QString SendInvoiceAsEmail(const QString&, const QString&, const QString&, const QString&) override { return {}; }

    // qnb_incoming.cpp
    int GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) override;
    QString GeteDocument(const QString& uuid, const QString& file, const QDateTime& from, const QDateTime& to,
                         Component* desk) override;
    /// `direction` "OUTBOUND" asks for a sent invoice by the identifier that sending gave it.
    int GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) override;
    int GetGidenPDF(const QString&, const QString&) override { return -1; }
    /// The PDF of a sent invoice into the outgoing data folder, and its UBL into `file`.
    QString GetGidenInvoice(const QString& belgeOid, const QString& file) override;
    QString GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString& type,
                                  const QString& direction) override;
    DataSet* GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool reload,
                                 const TDocumentsType& kinds) override;
    DataSet* GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) override;
    /// The company's own mailbox: from its settings, or else as the connector registered it.
    QString GetCompanyEtiket();
    /// The connector has no answers to received invoices, nor has the integrator's program an acceptance: it says
    /// so, and answers nothing.
    QString AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind) override;
    /// Through the integrator's program, when the settings name one; otherwise it says so and answers nothing.
    QString RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                           const QString& receiverTaxNo, const QString& number, TDocumentType kind) override;

    // qnb_tool.cpp: the integrator's e-invoice program, the command that the settings keep under these names.
    static constexpr auto ToolSection = "eFatura", ToolKey = "EFBUygulamasi";
    static QString toolCommand();
    /// Runs the program with the switches: its exit code, or -1 when it is not set or did not run, which it says.
    int ExecEFatura(const QStringList& switches);
    /// 5 when the program rejected the invoice, whose state is then written; else its code, which it shows.
    int ReddEt(const QString& gonderenEtiket, const QString& aliciTCKVN, const QString& aliciEtiket,
               const QString& belgeNo, const QString& UID, const QString& Gerekce, const QString& redTur);
    /// The program's answer, as it gave it.
    int GelenFaturaSorgula(const QString& ettn, rSorguYaniti& Yanit);
    /// Whether the program knows the number as a registered e-invoice user.
    bool CheckCustomerTaxId(const QString& VN);
    /// For the incoming desk, or no desk, the integrator's layout under `fatura`; for any other, a UBL-TR invoice or
    /// else the layout under `Invoice/InvoiceInfo`: 0, -1 without the file, -2 for a file of none. Raises for a file
    /// that is not XML, and for a UBL-TR invoice that lacks a number it must give.
    int LoadEkleBelge(const QString& file, Component* desk) override;
    /// qnb_readers.cpp: the integrator's own layouts, under `fatura` and under `Invoice/InvoiceInfo`.
    int ReadFaturaDocument(const QString& file);
    int ReadInfoInvoice(const QString& file);
    /// Into the emptied document tables.
    void readUblInvoice(XmlNode invoice);

    /// A call of the connector, or of the e-archive service for `DocumentType` `dteArchiveInvoice`; copies of the
    /// request and the reply go to the two files, when named.
    template <class Request>
    typename Request::Reply call(const Request& request, const QString& beforeFile, const QString& afterFile) {
        return serviceOf(beforeFile, afterFile)->call(request);
    }

private:
    /// The register since the date; with a number, only that taxpayer's rows.
    DataSet* fillRegister(const QString& startDate, const QString& onlyTaxNo);
    /// The address of the service of `DocumentType`; raises without one.
    QString serviceAddress();
    std::unique_ptr<soap::Client> serviceOf(const QString& beforeFile, const QString& afterFile);
    QString companyTaxNo() const;

    QString take(const Outgoing& document) override;
    QString deliver(const Outgoing& document, const QByteArray& ubl, SendRecord& record) override;
    QString post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) override;
    bool confirmArrival(TDocumentType kind, SendRecord& record) override;
    QString failed(const Outgoing& document, const QString& reason) override;
};

} // namespace kavrel
