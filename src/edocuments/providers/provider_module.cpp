// The settings of a module, and how it builds and packs an outgoing document.
#include "edocuments/providers/provider_module.h"

#include "core/data/conditions.h"
#include "core/numbers/currency.h"
#include "core/text/text.h"
#include "documents/saving/document_marks.h"
#include "edocuments/outgoing/builder.h"
#include "edocuments/providers/zip_package.h"
#include "platform/os/files.h"

#include <QCryptographicHash>

namespace kavrel {
namespace {

const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

TDocumentType kindServedBy(const QString& providerName) {
    if (providerName.contains("_eArsiv"))
        return dteArchiveInvoice;
    if (providerName.contains("_eGrowers") || providerName.contains("_eMustahsil"))
        return dteGrowers;
    return providerName.contains("_eIrsaliye") ? dteDespatch : dteInvoice;
}

QString md5Of(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

QString outgoingXmlPath(TDocumentType kind, bool offline, const QString& name) {
    const EDocumentFolders folders = foldersOf(kind);
    return eDocumentPath(offline ? folders.XmlOutOffLineFolder : folders.XmlOutFolder, name + ".xml");
}

[[noreturn]] void lacks(const char* operation) {
    throw Error(QString("Entegratör bu işlemi desteklemiyor: %1").arg(operation));
}

} // namespace

void TdataModuleDocument::SetProviderAyarlar(const ProviderRef& provider, const QString& companyCode) {
    if (!companyCode.isEmpty())
        SirketKodu = companyCode;
    if (!provider || provider->Provider.isEmpty())
        return;
    Provider = std::make_shared<tEProvider>(*provider);
    eDocumentAuthorization(kindServedBy(Provider->Provider)).clear();
}

QString TdataModuleDocument::DefaultCurrency() const {
    const QString code = GetCompanyCurrencyCode();
    return code.isEmpty() ? "TRL" : code;
}

QString TdataModuleDocument::SendeDocumentData(int receiptId, const QString&, const QString&, const QString& scenario,
                                               TDocumentType kind, bool offline) {
    return MakeDocumentQuery(receiptId, scenario, offline, kind);
}

QString TdataModuleDocument::SendEArchiveData(int receiptId, const QString& scenario, bool offline, const QString&,
                                              TDocumentType kind) {
    return MakeDocumentQuery(receiptId, scenario, offline, kind);
}

DataSet* TdataModuleDocument::GetCustomerByVN(const QString&, const TDocumentsType&) { return nullptr; }

QString TdataModuleDocument::MakeDocumentQuery(int receiptId, const QString& scenario, bool offline,
                                               TDocumentType kind) {
    if (scenario.isEmpty())
        return {};
    Document = std::make_unique<StoredEDocument>(kind, receiptId);
    ReceiptID = receiptId;
    DocumentType = kind;
    SetEDocumentFolders(kind);
    eDocumentXmlFile =
        outgoingXmlPath(kind, offline && Document->isInvoice(), kindOf(kind).fileTag + QString::number(receiptId));
    AliciVKN = Document->receiverTaxNo();
    return "ok";
}

QByteArray TdataModuleDocument::MakeDocumentUBL(int receiptId, const QString& scenario, bool offline,
                                                const QString& existingEttn, TDocumentType kind) {
    const TFaturaSenaryo chosen = requireScenario(scenario);
    if (!Provider)
        throw Error("e-Fatura Provider atanmamış!");
    if (!Document || Document->receiptId != receiptId || Document->kind != kind)
        MakeDocumentQuery(receiptId, scenario, offline, kind);
    HashMD5.clear();

    TUBLDocument model = buildUblDocument(*Document, *Provider, chosen, existingEttn);
    model.iseDocOffLine = offline;
    const QByteArray xml = WriteUBLDocument(model, ublSettingsOf(kind));
    UID = model.ETTN;
    ReceiptNo = model.No;
    Provider->FaturaTarih = model.Tarih;
    writeFile(outgoingXmlPath(kind, offline, UID), xml);
    return xml;
}

QByteArray TdataModuleDocument::GenerateEfaturaZIP_Data(int receiptId, const QString& scenario, bool offline,
                                                        const QString& existingEttn, TDocumentType kind) {
    const QByteArray xml = MakeDocumentUBL(receiptId, scenario, offline, existingEttn, kind);
    if (offline)
        writeFile(outgoingXmlPath(kind, false, UID), xml);
    const QByteArray zip = zipOf(UID + ".xml", xml);
    writeFile(eDocumentPath(foldersOf(kind).DataOutFolder, UID + ".zip"), zip);
    HashMD5 = md5Of(zip);
    return zip;
}

QString TdataModuleDocument::GenerateEfaturaBase64_Data(int receiptId, const QString& scenario) {
    const QByteArray marked = ByteOrderMark + MakeDocumentUBL(receiptId, scenario, false, {}, dteInvoice);
    writeFile(eDocumentXmlFile, marked);
    HashMD5 = md5Of(marked);
    return toBase64Lines(marked);
}

QByteArray TdataModuleDocument::GenerateEDocumentByte_Data(int receiptId, const QString& scenario, TDocumentType kind,
                                                           bool offline, const QString& existingEttn) {
    const QByteArray xml = MakeDocumentUBL(receiptId, scenario, offline, existingEttn, kind);
    return offline ? QByteArray() : xml;
}

void TdataModuleDocument::UpdateDocumentStatus(const QString& uuid, const QString& status, const QString& text,
                                               TDocumentType kind) {
    constexpr int LongestStateText = 250;
    // Every document that was never sent has an empty UUID.
    if (uuid.trimmed().isEmpty())
        return;
    const EDocumentKind& stored = kindOf(kind == dteDespatch ? dteDespatch : dteInvoice);
    markDocuments(stored.table, stored.uuidColumn + " = :UUID", {uuid},
                  {{stored.stateColumn, status}, {stored.stateTextColumn, text.left(LongestStateText)}});
}

QString TdataModuleDocument::eMsgAnalysis(const QString& message, const RErrMsg& document, bool keepMessage) {
    const bool sentBefore =
        message.contains("tekrar göndermeye çalıştınız") && Provider && integratorOf(Provider->Provider) == isEDM;
    if (!sentBefore || (!keepMessage && document.Msg.size() != 2))
        return message;
    ReturnErrorCode = AlreadySentCode;
    if (keepMessage)
        return ReturnMessage = message;
    return Format("UUID=%s ID=%s için Daha önce gönderdiğiniz bir {%s}yı tekrar göndermeye çalıştınız",
                  document.Msg + QStringList{kindOf(DocumentType).displayName});
}

// What only an integrator can do

using Module = TdataModuleDocument;
using Text = const QString&;
using Time = const QDateTime&;

int Module::LoadEkleBelge(Text, Component*) { lacks(__func__); }
void Module::UBLToXML(Text, Text) { lacks(__func__); }
DataSet* Module::GetKullaniciListesi(Text, Text, bool, const TDocumentsType&) { lacks(__func__); }
int Module::GetAvailableDocsByDate(Time, Time, Component*) { lacks(__func__); }
QString Module::GetEArchiveInvoicePDF(Text, Text, Text, Text) { lacks(__func__); }
int Module::GetEArchiveInvoicesByDate(Time, Time) { lacks(__func__); }
QString Module::SendInvoiceAsEmail(Text, Text, Text, Text) { lacks(__func__); }
QString Module::CheckeDocumentState(int, TDocumentType) { lacks(__func__); }
QString Module::CheckEArchiveInvoiceState(int) { lacks(__func__); }
QString Module::AcceptDocument(Text, Text, TDocumentType) { lacks(__func__); }
int Module::GetPDF(Text, Text, Text, TDocumentType) { lacks(__func__); }
int Module::GetGidenPDF(Text, Text) { lacks(__func__); }
QString Module::GeteDocument(Text, Text, Time, Time, Component*) { lacks(__func__); }
QString Module::GetGidenInvoice(Text, Text) { lacks(__func__); }
QString Module::RejectDocument(Text, Text, Text, Text, Text, TDocumentType) { lacks(__func__); }

} // namespace kavrel
