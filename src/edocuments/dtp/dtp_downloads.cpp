#include "core/documents/document_kinds.h"
#include "edocuments/dtp/despatch_messages.h"
#include "edocuments/dtp/document_xml.h"
#include "edocuments/dtp/dtp_module.h"
#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/dtp/receipt_messages.h"
#include "platform/os/files.h"

namespace kavrel {

using namespace dtp;

namespace {

constexpr int Failed = -1, NoSuchFile = -1, NoDocument = -2;
constexpr int DispatchDeskCode = 1004;

/// A file that was asked for, or why DTP did not give it.
struct Download {
    bool refused = false;
    int errorCode = 0;
    QString reason;
    QByteArray content;

    const QByteArray& bytes() const {
        if (content.isEmpty())
            throw Error("Servis boş bir dosya gönderdi.");
        return content;
    }
};

template <class Info>
Download downloadOf(const Info& info) {
    return {refused(info), info.ErrorCode, info.ServiceResultDescription, info.ReturnValue};
}

/// The pack's own result decides; a listed dispatch only names the reason of a refusal.
Download downloadOf(const despatches::DespatchPackResult& pack) {
    const Download first = pack.Despatches.empty() ? Download() : downloadOf(pack.Despatches.front());
    if (!refused(pack) || !first.reason.isEmpty())
        return {refused(pack), first.errorCode, first.reason, first.content};
    return {true, pack.ErrorCode, pack.ServiceResultDescription, {}};
}

despatches::GetDespatch dispatchFile(const QString& uuid, bool outgoing, const QString& format) {
    return {.Value = uuid,
            .ValueType = "UUID",
            .direction = outgoing ? despatches::Direction::Outgoing : despatches::Direction::Incoming,
            .FileType = format};
}

bool savePdf(const Download& pdf, const QString& file, const QString& noun) {
    if (pdf.refused)
        MsgUyar(noun + QString(" Okunamadı : (%1) ").arg(pdf.errorCode) + pdf.reason, mtError);
    else
        writeFile(file, pdf.bytes());
    return !pdf.refused;
}

} // namespace

int TdmDTP::GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) {
    const bool saved = showingErrors("PDF belge indirilemedi", false, [&] {
        if (kind == dteGrowers || file.contains("eMustahsil")) {
            const receipts::GetReceipt request{.Value = uuid, .ValueType = "UUID", .FileType = "PDF"};
            return savePdf(downloadOf(call(dteGrowers, request)), file, "Fatura");
        }
        if (kind == dteInvoice)
            return savePdf(downloadOf(call(kind, invoices::GetInvoicePDF{.UUID = uuid})), file, "Fatura");
        const bool outgoing = sameName(direction, "OUTGOING") || sameName(direction, "OUTBOUND");
        return savePdf(downloadOf(call(dteDespatch, dispatchFile(uuid, outgoing, "PDF"))), file, "İrsaliye");
    });
    return saved ? 0 : Failed;
}

QString TdmDTP::GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString&, const QString&) {
    const bool saved = showingErrors("PDF belge indirilemedi", false, [&] {
        const invoices::GetEArchiveInvoice request{.Value = uuid, .ValueType = "UUID", .FileType = "PDF"};
        return savePdf(downloadOf(call(dteArchiveInvoice, request)), file, "eArşiv Fatura");
    });
    return saved ? "" : "* Hata :";
}

QString TdmDTP::GeteDocument(const QString& uuid, const QString& file, const QDateTime&, const QDateTime&,
                             Component* desk) try {
    if (OwnerDesk.are(dteArchiveInvoice, edocOut))
        return {};
    if (file.isEmpty())
        throw Error("DTP (GeteDocument) Uyarlama hatası");
    const bool incomingDispatch = OwnerDesk.are(dteDespatch, edocIn);
    const bool isDispatch =
        OwnerDesk.kind == dteDespatch ||
        (desk && kind::among(desk->Tag, {kind::SalesDispatch, kind::PurchaseReturnDispatch, DispatchDeskCode}));
    const Download xml = isDispatch ? downloadOf(call(dteDespatch, dispatchFile(uuid, !incomingDispatch, "Xml")))
                                    : downloadOf(call(dteInvoice, invoices::GetInvoiceXML{.UUID = uuid}));
    if (xml.refused)
        return QString::number(xml.errorCode) + " - " + xml.reason;
    // Read before it replaces the file: garbage must not.
    LoadXmlToDataSet(XmlDocument(xml.bytes()), tmpBaslik, tmpDetay);
    writeFile(file, xml.content);
    return {};
} catch (const Error& error) {
    return error.message();
}

int TdmDTP::LoadEkleBelge(const QString& file, Component* desk) {
    const DeskDocuments ofDesk = deskDocumentsOf(desk).value_or(DeskDocuments{});
    if (ofDesk.kind == dteGrowers)
        return 0;
    DocumentType = ofDesk.kind == dteDespatch ? dteDespatch : dteInvoice;
    emptyDocumentTables();
    if (!fileExists(file))
        return NoSuchFile;
    const std::optional<QString> caption = readDocumentXml(*this, XmlDocument(readFile(file)), DocumentType);
    if (!caption)
        return NoDocument;
    VergiTckCaption = *caption;
    GenerateSenderACTID();
    qSatici_.CheckBrowseMode();
    return 0;
}

} // namespace kavrel
