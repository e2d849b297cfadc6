// Documents that the connector holds: the incoming list, downloads and views, the register of mailboxes.
#include "core/messages/dialogs.h"
#include "edocuments/incoming/list_merge.h"
#include "edocuments/providers/provider_module.h"
#include "edocuments/qnb/earchive_messages.h"
#include "edocuments/qnb/qnb_module.h"
#include "edocuments/qnb/qnb_texts.h"
#include "edocuments/routines/zip_entry.h"
#include "platform/data/change_log.h"
#include "platform/os/files.h"

#include <QFileInfo>

namespace kavrel {

using namespace qnb;

namespace {

constexpr int NoIncomingList = -767, Failed = -1, DownloadFault = -12, FileMissing = -1;
const QString StartOfRegister = "01.01.2011";
const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

QString copyIn(const QString& folder, const QString& key, const QString& suffix) {
    return eDocumentPath(folder, key + suffix);
}

/// The company's own mailbox, as the outside tool of the integrator leaves it in a file.
QString labelInFile(const QString& file) {
    if (!fileExists(file))
        return {};
    try {
        return XmlDocument(readFile(file)).root()["efaturaKullaniciBilgisi/etiket"].text().trimmed();
    } catch (const Error&) {
        return {};
    }
}

/// The connector hands a file as a zip package of one; the package's own name of it is not used.
QByteArray unpacked(const std::optional<QByteArray>& package) {
    if (!package || package->isEmpty())
        throw Error("Servisin yanıtında belge yok.");
    return readZipEntry(*package, {});
}

} // namespace

int TdmFINANSBANK::GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) {
    DocumentType = dteInvoice;
    const QString computer = GetComputerName();
    const QString folder = foldersOf(dteInvoice).SorgulaFolder;
    try {
        const auto reply = call(gelenBelgeleriListeleExt{.parametreler =
                                                             gelenBelgeParametreleri{
                                                                 .belgeTuru = "FATURA",
                                                                 .erpKodu = Provider->Corporate,
                                                                 .gelisTarihiBaslangic = from.toString("yyyyMMdd"),
                                                                 .gelisTarihiBitis = to.toString("yyyyMMdd"),
                                                                 .onayDurum = "HEPSI",
                                                                 .vergiTcKimlikNo = companyTaxNo(),
                                                             }},
                                copyIn(folder, "GetInvoicesByDate_Before_", computer + ".xml"),
                                copyIn(folder, "GetInvoicesByDate_After_", computer + ".xml"));
        std::vector<ListedDocument> documents;
        for (const belge& document : reply.return_) {
            // Every document of the reply is listed, by its place there, also one that names no ETTN.
            const QString uuid = document.ettn.value_or(QString()).trimmed();
            documents.push_back({uuid, false, [document](DataSet& row) {
                                     row["InvoiceId"] = document.belgeNo.value_or(QString());
                                     if (const QString date = document.belgeTarihi.value_or(QString()); !date.isEmpty())
                                         row["Issuedate"] = QDateTime::fromString(
                                             date.trimmed().leftJustified(14, '0').left(14), "yyyyMMddHHmmss");
                                     row["Invoicetypecode"] = document.belgeTuru.value_or(QString());
                                     row["SenderPostBoxName"] = document.gonderenEtiket.value_or(QString());
                                     row["Sendertaxid"] = document.gonderenVknTckn.value_or(QString());
                                 }});
        }
        if (!tmpGelenFaturalar.Active())
            tmpGelenFaturalar.Open();
        // An invoice recorded in an earlier period is recorded all the same.
        DocumentToTmpTable(tmpGelenFaturalar, dteInvoice, documents, desk, RecordedIn::AnyPeriod);
        return 0;
    } catch (const Error& error) {
        MsgUyar("GetAvaliableInvoices : \r\n\r\n" + error.message(), mtError);
        return NoIncomingList;
    }
}

QString TdmFINANSBANK::GeteDocument(const QString& uuid, const QString& file, const QDateTime&, const QDateTime&,
                                    Component* desk) try {
    if (file.isEmpty())
        throw Error("EFB (GeteDocument) Uyarlama hatası");
    DocumentType = dteInvoice;
    // Only the desk of sent invoices asks for one that the company sent.
    if (deskDocumentsOf(desk).value_or(DeskDocuments{dteInvoice, edocIn}).are(dteInvoice, edocOut)) {
        const QString folder = foldersOf(dteInvoice).XmlOutFolder;
        const QString key = QFileInfo(file).completeBaseName();
        const auto reply = call(gidenBelgeleriIndirEttn{.vergiTcKimlikNo = companyTaxNo(),
                                                        .belgeEttnListesi = {uuid},
                                                        .belgeTuru = "FATURA",
                                                        .belgeFormati = "UBL"},
                                copyIn(folder, key, "_Before.xml"), copyIn(folder, key, "_After.xml"));
        const QByteArray ubl = unpacked(reply.return_);
        XmlDocument{ubl}; // garbage must not replace the file
        writeFile(file, ubl);
        return {};
    }
    const QString folder = foldersOf(dteInvoice).XmlInFolder;
    const auto reply =
        call(gelenBelgeXmlleriniAl{.vergiTcKimlikNo = companyTaxNo(), .ettnler = {uuid}, .belgeTuru = "FATURA"},
             copyIn(folder, uuid, "_Before.xml"), copyIn(folder, uuid, "_After.xml"));
    if (reply.return_.empty())
        throw Error("Belge entegratörde bulunamadı.");
    // The reply's own escaping was undone when it was read; the text is the document itself.
    const QByteArray xml = reply.return_.front().toUtf8();
    XmlDocument{xml};
    writeFile(file, ByteOrderMark + xml);
    return {};
} catch (const Error& error) {
    return error.message();
}

int TdmFINANSBANK::GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType) try {
    DocumentType = dteInvoice;
    const bool outgoing = sameName(direction, "OUTBOUND");
    const EDocumentFolders folders = foldersOf(dteInvoice);
    const QString folder = outgoing ? folders.XmlOutFolder : folders.XmlInFolder;
    const QString before = copyIn(folder, uuid, "_Before.xml"), after = copyIn(folder, uuid, "_After.xml");
    const QByteArray pdf = outgoing ? unpacked(call(gidenBelgeleriIndir{.vergiTcKimlikNo = companyTaxNo(),
                                                                        .belgeOidListesi = {uuid},
                                                                        .belgeTuru = "FATURA",
                                                                        .belgeFormati = "PDF"},
                                                    before, after)
                                                   .return_)
                                    : unpacked(call(gelenBelgeleriIndir{.vergiTcKimlikNo = companyTaxNo(),
                                                                        .ettnler = {uuid},
                                                                        .belgeTuru = "FATURA",
                                                                        .belgeFormati = "PDF"},
                                                    before, after)
                                                   .return_);
    writeFile(file, pdf);
    return 0;
} catch (const soap::CallError& error) {
    MsgUyar("PDF belge indirilemedi : \r\n\r\n" + error.message(), mtError);
    return error.kind == soap::CallError::Kind::Fault ? DownloadFault : Failed;
} catch (const Error& error) {
    MsgUyar("EFB : eFatura okunamadı. " + error.message(), mtError);
    return Failed;
}

QString TdmFINANSBANK::GetGidenInvoice(const QString& belgeOid, const QString& file) {
    DocumentType = dteInvoice;
    const QString folder = foldersOf(dteInvoice).DataInFolder;
    QString result;
    for (const QString format : {"PDF", "UBL"}) {
        try {
            const auto reply = call(gidenBelgeleriIndir{.vergiTcKimlikNo = companyTaxNo(),
                                                        .belgeOidListesi = {belgeOid},
                                                        .belgeTuru = "FATURA",
                                                        .belgeFormati = format},
                                    copyIn(folder, belgeOid, "_Before.xml"), copyIn(folder, belgeOid, "_After.xml"));
            const QByteArray content = unpacked(reply.return_);
            // The view goes with the outgoing data, the document where it was asked for.
            const QString target =
                format == "PDF" ? QString(file).replace("XmlOut", "DataOut").section('.', 0, -2) + ".pdf" : file;
            writeFile(target, content);
        } catch (const Error& error) {
            result = "GidenBelge Oku Hatası : " + error.message();
        }
    }
    return result;
}

QString TdmFINANSBANK::GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString&,
                                             const QString&) try {
    DocumentType = dteArchiveInvoice;
    const QString folder = foldersOf(dteInvoice).XmlInFolder;
    const auto reply =
        call(earchive::faturaSorgula{.input = jsonOf({{"faturaUuid", uuid}, {"donenBelgeFormati", "3"}})},
             copyIn(folder, uuid, "_Before.xml"), copyIn(folder, uuid, "_After.xml"));
    const QString code = reply.return_ ? reply.return_->resultCode.value_or(QString()).trimmed() : QString();
    if (code != ArchiveSuccess) {
        return "FB (eArşiv) : Faturası getirilemedi. Hata içeriği : \rHata Kodu : " + code +
               " Hata Mesajı : " + (reply.return_ ? reply.return_->resultText.value_or(QString()) : QString());
    }
    if (!reply.output || reply.output->belgeFormati != earchive::belgeFormatiEnum::PDF ||
        reply.output->belgeIcerigi.value_or(QByteArray()).isEmpty())
        return "FB (eArşiv) : Faturanın PDF görüntüsü gelmedi.";
    writeFile(file, *reply.output->belgeIcerigi);
    return {};
} catch (const Error& error) {
    return error.message();
}

DataSet* TdmFINANSBANK::GetKullaniciListesi(const QString&, const QString& startDate, bool, const TDocumentsType&) {
    return fillRegister(startDate, {});
}

DataSet* TdmFINANSBANK::fillRegister(const QString& startDate, const QString& onlyTaxNo) {
    DocumentType = dteInvoice;
    const QString folder = foldersOf(dteInvoice).SorgulaFolder;
    const QString computer = GetComputerName();
    tmpGIBAdresList.setSort({});
    tmpGIBAdresList.CloseOpen();
    const auto reply = call(eFaturaKayitliKullaniciListele{.kayitZamani = startDate},
                            copyIn(folder, "GetKullanici_" + computer, "_Before.xml"),
                            copyIn(folder, "GetKullanici_" + computer, "_After.xml"));
    int position = 0;
    for (const eFaturaKullanici& user : reply.return_) {
        ++position;
        const QString alias = user.etiket.value_or(QString()).trimmed();
        const QString number = user.vergiTcKimlikNo.value_or(QString()).trimmed();
        if (alias.isEmpty() || number.isEmpty() || (!onlyTaxNo.isEmpty() && number != onlyTaxNo))
            continue;
        tmpGIBAdresList.append({{"rowno", position},
                                {"vergiTcKimlikNo", number},
                                {"unvan", user.unvan.value_or(QString())},
                                {"etiket", alias},
                                {"kamuKurulusu", user.kamuKurulusu},
                                {"kayitZamani", user.kayitZamani.value_or(QString())}});
    }
    tmpGIBAdresList.First();
    return &tmpGIBAdresList;
}

/// The connector lists the whole register; only the taxpayer's own mailboxes are its.
DataSet* TdmFINANSBANK::GetCustomerByVN(const QString& taxNo, const TDocumentsType&) {
    return fillRegister(StartOfRegister, taxNo.trimmed().isEmpty() ? QString("-") : taxNo.trimmed());
}

QString TdmFINANSBANK::GetCompanyEtiket() {
    if (!Provider)
        return {};
    QString label = Provider->Etiket.trimmed();
    const bool withTool = !toolCommand().isEmpty();
    if (label.isEmpty()) {
        const QString folder = foldersOf(dteInvoice).SorgulaFolder;
        const QString file = eDocumentPath(folder, "efaturaKullaniciBilgisi_" + Provider->UserName + "_.xml");
        // The integrator's program writes the file when asked; without the program the connector is asked instead.
        const auto written = [&] {
            ensureFolder(eDocumentPath(folder));
            return ExecEFatura({"/EFKB:" + Provider->UserName}) == 0;
        };
        if (fileExists(file) || (withTool && written()))
            label = labelInFile(file);
    }
    if (label.isEmpty() && !withTool) {
        DocumentType = dteInvoice;
        const auto reply = call(efaturaKullaniciBilgisi{.vergiTcKimlikNo = companyTaxNo()}, {}, {});
        if (!reply.return_.empty())
            label = reply.return_.front().etiket.value_or(QString()).trimmed();
    }
    Provider->Etiket = label;
    gonderenEtiket = label;
    return label;
}

QString TdmFINANSBANK::AcceptDocument(const QString&, const QString&, TDocumentType) {
    DocumentAccepted = false;
    return "Hata : QNB Finansbank'ın servisi gelen faturalara yanıt göndermeyi sunmuyor; fatura kabul edilmedi. "
           "Yanıtı entegratörün kendi uygulamasından verin.";
}

int TdmFINANSBANK::LoadEkleBelge(const QString& file, Component* desk) {
    const DeskDocuments ofDesk = deskDocumentsOf(desk).value_or(OwnerDesk);
    if (ofDesk.kind == dteGrowers)
        return 0;
    DocumentType = dteInvoice;
    // The incoming desk downloads the integrator's own layout; whoever else asks opens a UBL-TR invoice, or the
    // integrator's other layout.
    if (!desk || deskDocumentsOf(desk).value_or(DeskDocuments{}).are(dteInvoice, edocIn))
        return ReadFaturaDocument(file);
    emptyDocumentTables();
    if (!fileExists(file))
        return FileMissing;
    const XmlDocument xml(readFile(file));
    if (xml.root().name() != "Invoice")
        return ReadInfoInvoice(file);
    try {
        readUblInvoice(xml.root());
    } catch (const Error&) {
        emptyDocumentTables();
        ReadInfoInvoice(file);
        throw;
    }
    return 0;
}

} // namespace kavrel
