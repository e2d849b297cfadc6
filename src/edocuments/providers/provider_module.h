#pragma once

#include "edocuments/incoming/document_tables.h"
#include "edocuments/outgoing/stored_document.h"
#include "edocuments/providers/alias_list.h"
#include "edocuments/providers/contract.h"
#include "edocuments/sending/send_record.h"
#include "edocuments/soap/client.h"

namespace kavrel {

class SendRecord;

/// The base of every integrator's module: all that does not depend on the integrator. A module overrides the two
/// send operations, which first call the base's to open the document, then a packager, and then send.
class TdataModuleDocument : public Component, public IeDocumentIntf, public DocumentTables, public IncomingLists {
public:
    TdataModuleDocument();

    /// Copies the settings, and forgets the ticket of the provider's kind.
    void SetProviderAyarlar(const ProviderRef& provider, const QString& companyCode) override;
    QString SendeDocumentData(int receiptId, const QString& receiverTaxNo, const QString& alias,
                              const QString& scenario, TDocumentType kind, bool offline) override;
    QString SendEArchiveData(int receiptId, const QString& scenario, bool offline, const QString& existingEttn,
                             TDocumentType kind) override;
    DataSet* GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) override;
    void ShowPdf(const QString& file, int receiptId, TDocumentType kind) override;
    int UBLDocumentReader(const QString& file, TDocumentType kind) override;
    QByteArray GenerateEfaturaZIP_Data(int receiptId, const QString& scenario, bool offline,
                                       const QString& existingEttn, TDocumentType kind) override;
    QString GenerateEfaturaBase64_Data(int receiptId, const QString& scenario) override;
    QByteArray GenerateEDocumentByte_Data(int receiptId, const QString& scenario, TDocumentType kind, bool offline,
                                          const QString& existingEttn) override;
    QString eMsgAnalysis(const QString& message, const RErrMsg& document, bool keepMessage) final;

    // What only an integrator can do. Each raises unless the module overrides it. `desk` may be null.

    /// Reads a file of the integrator's own format into the document tables; answers as `UBLDocumentReader`.
    virtual int LoadEkleBelge(const QString& file, Component* desk);
    virtual void UBLToXML(const QString& ublFile, const QString& xmlFile);
    /// Fills `tmpGIBAdresList` for one taxpayer, or without a number for all who registered since the date.
    virtual DataSet* GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool reload,
                                         const TDocumentsType& kinds);
    virtual int GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk);
    virtual QString GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString& type,
                                          const QString& direction);
    virtual int GetEArchiveInvoicesByDate(const QDateTime& from, const QDateTime& to);
    virtual QString SendInvoiceAsEmail(const QString& ticket, const QString& sender, const QString& receiver,
                                       const QString& uuid);
    virtual QString CheckeDocumentState(int receiptId, TDocumentType kind);
    virtual QString CheckEArchiveInvoiceState(int receiptId);
    virtual QString AcceptDocument(const QString& uuid, const QString& number, TDocumentType kind);
    /// `direction` is "OUTBOUND" or "OUTGOING" for a sent document.
    virtual int GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind);
    virtual int GetGidenPDF(const QString& uuid, const QString& file);
    virtual QString GeteDocument(const QString& uuid, const QString& file, const QDateTime& from, const QDateTime& to,
                                 Component* desk);
    virtual QString GetGidenInvoice(const QString& id, const QString& file);
    virtual QString RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                                   const QString& receiverTaxNo, const QString& number, TDocumentType kind);
    /// `tmpHataliSonuc` holding this one result alone; none, after an error that it shows.
    DataSet* GetHataliSonuc(const QString& code, const QString& text);

    // Outgoing documents

    /// Opens the document as `Document` and answers "ok"; without a scenario nothing, and an empty text.
    /// Raises when there is no such document.
    QString MakeDocumentQuery(int receiptId, const QString& scenario, bool offline, TDocumentType kind);
    /// The document as UBL-TR. Sets `UID` and `ReceiptNo`, and saves it as `UID`.xml in the kind's `XmlOutFolder`, or
    /// `XmlOutOffLineFolder`. Raises for a document that cannot be written.
    QByteArray MakeDocumentUBL(int receiptId, const QString& scenario, bool offline, const QString& existingEttn,
                               TDocumentType kind);
    /// Of the invoice or dispatch with this UUID: "KABUL" or "RED", and the answer's text.
    void UpdateDocumentStatus(const QString& uuid, const QString& status, const QString& text, TDocumentType kind);

    /// Renders the document that `MakeDocumentUBL` saved for later to PDF, and marks it as prepared: "ok", or what
    /// went wrong.
    QString prepareOffline(TDocumentType kind, SendRecord& record);
    /// What a send asks of the integrator: to post the document under `UID`, and whether it holds the claimed one.
    struct Delivery {
        std::function<QString(SendRecord&)> post;
        std::function<bool(SendRecord&)> confirmArrival;
    };
    /// Claims the document under `UID` and posts it. What certainly did not arrive is released; what may have
    /// arrived is asked for, and else stays claimed, which the raised error says with the ETTN.
    QString deliverOnce(TDocumentType kind, SendRecord& record, const Delivery& delivery);
    /// Records what the integrator took: "ok", or a failure that names the ETTN when the record could not be written.
    QString keepAcceptance(SendRecord& record, const QString& uuid, const QString& number,
                           const SendRecord::Written& envelope, const SendRecord::Written& state = QString());
    /// The incoming list that the desk keeps of the provider, or of none.
    QString savedIncomingListFile(TDocumentType kind, bool ofDesk) const;

    // Services

    /// A client of the service at `WSUrl`, through the workstation's proxy, whose requests are captured.
    /// It must not outlive the module.
    std::unique_ptr<soap::Client> GeteDocLink(const QString& nameSpace, soap::Version version = soap::Version::Soap11,
                                              soap::Style style = soap::Style::Wrapped,
                                              soap::Action action = soap::Action::NamespaceAndOperation,
                                              std::map<QString, QString> namespaces = {});
    void SaveSOAPRequest(const QString& operation, const QByteArray& request);

    /// Finds the current account of the seller in `qSatici_`, and leaves that row being edited.
    void GenerateSenderACTID();
    QString sSaticiACTID() const { return SaticiACTID < 0 ? QString() : QString::number(SaticiACTID); }

    /// Reads a file by `LoadEkleBelge` and shows it. `outgoingFolder` is given for a document that the company sent.
    /// Answers the reader's failure, or else how the viewer was closed.
    int LoadDocumentFromFile(const QString& file, const QString& outgoingFolder, Component* desk);
    bool MailSended = false;       ///< whether the document last shown was mailed from its window
    bool DocumentAccepted = false; ///< whether the integrator took the last AcceptDocument

    ProviderRef ProviderEArsiv() const { return fProviderEArsiv ? fProviderEArsiv : Provider; }
    QString DefaultCurrency() const;

    ProviderRef Provider, fProviderEArsiv;
    QString SirketKodu, XMLMapperFileName;
    DeskDocuments OwnerDesk; ///< what the form that asked for the module works on
    TeDocDirection DocDirection = edocOut;
    QString WSUrl, WSCorporateCode, WSUserName, WSPassword, WSTempCode, CompanyName;
    int timeoutMilliseconds = soap::Binding().timeoutMilliseconds;

    // The document in hand
    TDocumentType DocumentType = dteInvoice;
    std::unique_ptr<StoredEDocument> Document;
    int ReceiptID = 0;
    QString FileTag; ///< in the names of captured requests
    QString UID, ZarfUID, ReceiptNo, AliciVKN, gonderenEtiket;
    QString eDocumentXmlFile;
    QString HashMD5; ///< of the last package
    QString ReturnErrorCode, ReturnMessage;

    // The document last read
    int SaticiACTID = NoSenderAccount;
    QString VergiTckCaption;

    AliasList tmpGIBAdresList;
    TupMemoryData tmpBaslik, tmpDetay; ///< without fields; for a module's own use
    TupMemoryData tmpHataliSonuc;
};

/// Where a document prepared to be sent later keeps its UBL.
QString offlineCopyOf(TDocumentType kind, const QString& uuid);
/// Whether the program was started not to send, which it then says.
bool isSendingSwitchedOff();

/// `ReturnErrorCode` for a document that the integrator already has.
inline const QString AlreadySentCode = "11048";

/// Files a document's PDF or XML under its UUID, moves the entry there, or removes it. `root` is the document's view.
void SaveDocumentAttachment(const QString& uuid, const QString& path, const QString& root, qint64 rootId,
                            bool remove = false);

} // namespace kavrel
