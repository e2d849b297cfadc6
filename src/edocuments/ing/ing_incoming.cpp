// Documents that ING holds for the company: the incoming list, downloads, their reading, views and answers.
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "edocuments/incoming/list_merge.h"
#include "edocuments/ing/ing_module.h"
#include "edocuments/routines/texts.h"
#include "platform/os/files.h"

#include <QFile>
#include <QThread>

namespace kavrel {

using namespace fit;

namespace {

constexpr int NoIncomingList = -767, FileMissing = -1, NotADocument = -2, Failed = -1;
const QString ListRefused = "C.getInvoiceList : error:: ";
constexpr int RetryAfterSeconds = 8;
const QString NoInvoices = "Listelenecek fatura bulunamadı (faturaNode=NIL)";

/// The invoices of a saved answer of the invoice list: the body's answer holds one `InvoiceList` of `Invoice`s.
std::vector<XmlNode> invoicesOf(const XmlDocument& answer) {
    XmlNode list = answer.root()["Body"];
    if (list && list.children().size() == 1)
        list = list.children().front();
    if (list.name() == "getInvoiceListResponse")
        list = list["InvoiceList"];
    return list ? list.children("Invoice") : std::vector<XmlNode>{};
}

/// The sender's or receiver's tax number: the identification with the scheme VKN, else TCKN.
QString taxNoOf(XmlNode party) {
    for (const char* scheme : {"VKN", "TCKN"}) {
        for (const XmlNode identification : party.children("PartyIdentification")) {
            if (identification["ID"].attribute("schemeID") == scheme)
                return identification["ID"].text().trimmed();
        }
    }
    return {};
}

void readParty(DataSet& table, XmlNode party) {
    table.Append();
    SetFieldFromText(table, "vergiNo", taxNoOf(party));
    constexpr XmlField ownFields[] = {
        {"vergiDairesi", "TaxScheme/Name"},
        {"unvan", "PartyName"},
        {"ulke", "PostalAddress/Country"},
        {"etiket", "Identifier"},
    };
    for (const auto& [field, path] : ownFields)
        SetFieldFromXMLChild(table, field, path, party);
    for (const auto& [field, path] : ublPartyAddressFields)
        SetFieldFromXMLChild(table, field, path, party);
    if (table["unvan"].AsString().isEmpty())
        SetFieldFromText(table, "unvan", (table["adi"].AsString() + ' ' + table["soyadi"].AsString()).trimmed());
}

void readTaxes(DataSet& table, XmlNode total, std::optional<int> line) {
    for (const XmlNode part : total.children("TaxSubTotal")) {
        table.Append();
        if (line)
            table["parent_id"] = *line;
        SetFieldFromXMLChild(table, "matrah", "TaxableAmount", part);
        SetFieldFromXMLChild(table, "oran", "Percent", part);
        SetFieldFromXMLChild(table, "vergiTutari", "TaxAmount", part);
        SetFieldFromXMLChild(table, "ad", "TaxCategory/TaxScheme/Name", part);
        SetFieldFromXMLChild(table, "kod", "TaxCategory/TaxScheme/TaxTypeCode", part);
        table.Post();
    }
}

void readReferences(DataSet& table, const std::vector<XmlNode>& references) {
    for (const XmlNode reference : references) {
        if (reference["ID"].text().trimmed().isEmpty())
            continue;
        table.append({{"ID", reference["ID"].text().trimmed()},
                      {"ISSUEDATE", ParseXMLDate(reference["IssueDate"].text())},
                      {"RECORDED", false}});
    }
}

} // namespace

int TdmING::GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) {
    if (deskDocumentsOf(desk).value_or(OwnerDesk).kind == dteDespatch) {
        MsgUyar("ING'in servislerinde e-İrsaliye yoktur.", mtWarning);
        return NoIncomingList;
    }
    copiesAs("getInvoiceList_Request_", "getInvoiceList_Result_");
    const QString answer = _AfterExecFileName;
    QFile::remove(_BeforeExecFileName);
    QFile::remove(answer);
    try {
        callInvoices(getInvoiceListRequest{.Identifier = Provider->EtiketPK,
                                           .VKN_TCKN = Provider->GetTCKVKN(),
                                           .FromDate = from,
                                           .ToDate = to,
                                           .MetadataOnly = true});
    } catch (const Error& error) {
        keepReplies = false;
        MsgUyar(ListRefused + error.message() + "\r\n", mtWarning);
        return NoIncomingList;
    }
    keepReplies = false;
    try {
        LoadFaturaList(answer, desk);
    } catch (const Error& error) {
        MsgUyar(ListRefused + error.message() + "\r\n", mtWarning);
    }
    return 0;
}

void TdmING::LoadFaturaList(const QString& file, Component* desk) {
    const XmlDocument answer(readFile(file));
    const std::vector<XmlNode> invoices = invoicesOf(answer);
    if (invoices.empty())
        throw Error(NoInvoices);
    std::vector<ListedDocument> listed;
    for (const XmlNode invoice : invoices) {
        const QString uuid = invoice["UUID"].text().trimmed();
        if (uuid.isEmpty())
            continue;
        listed.push_back({uuid, true, [invoice](DataSet& row) {
                              SetFieldFromXMLChild(row, "InvoiceId", "ID", invoice);
                              if (const QString issued = invoice["IssueDate"].text().trimmed(); !issued.isEmpty())
                                  row["Issuedate"] = QDateTime(ParseXMLDate(issued), QTime());
                              SetFieldFromXMLChild(row, "Invoicetypecode", "InvoiceTypeCode", invoice);
                              SetFieldFromXMLChild(row, "Profileid", "ProfileID", invoice);
                              if (const XmlNode supplier = invoice["AccountingSupplierParty"]) {
                                  row["Partyname"] = supplier["PartyName"].text();
                                  SetFieldFromXMLChild(row, "SenderPostBoxName", "Identifier", supplier);
                                  SetFieldFromText(row, "Sendertaxid", taxNoOf(supplier));
                              }
                              if (const XmlNode customer = invoice["AccountingCustomerParty"]) {
                                  SetFieldFromXMLChild(row, "ReceiverPostBoxName", "Identifier", customer);
                                  SetFieldFromText(row, "Receivertaxid", taxNoOf(customer));
                              }
                              if (const XmlNode payable = invoice["LegalMonetaryTotal/PayableAmount"]) {
                                  row["Currency"] = payable.attribute("currencyID");
                                  SetFieldFromText(row, "ChargeTotal", payable.text().trimmed());
                              }
                          }});
    }
    DocumentToTmpTable(tmpGelenFaturalar, dteInvoice, listed, desk);
}

QString TdmING::GeteDocument(const QString& uuid, const QString& file, const QDateTime& from, const QDateTime&,
                             Component* desk) try {
    if (file.isEmpty())
        throw Error("ING (GeteDocument) : dosya adı verilmedi.");
    // What the company sent is the UBL that it keeps; the service lists only what the company received.
    const std::optional<DeskDocuments> ofDesk = deskDocumentsOf(desk);
    if ((ofDesk && ofDesk->direction == edocOut) || (!ofDesk && from.isValid())) {
        if (QFile::exists(file))
            return {};
        return "Gönderilen belgenin UBL dosyası bulunamadı : " + file;
    }
    UID = uuid;
    copiesAs({}, {});
    const QString saved = file + ".part";
    for (;;) {
        _AfterExecFileName = saved;
        keepReplies = true;
        try {
            callInvoices(getInvoiceListRequest{
                .Identifier = Provider->EtiketPK, .VKN_TCKN = Provider->GetTCKVKN(), .UUID = uuid});
        } catch (const Error& error) {
            keepReplies = false;
            QFile::remove(saved);
            return "Fatura indirilemedi (" + uuid + ") : " + error.message();
        }
        keepReplies = false;
        // Only an answer that holds the invoice replaces what was saved before.
        const XmlDocument answer(readFile(saved));
        const std::vector<XmlNode> invoices = invoicesOf(answer);
        if (!invoices.empty() && invoices.front()["UUID"].text().trimmed() == uuid.trimmed())
            break;
        QFile::remove(saved);
        const QString unread = "(Provider : " + Provider->Provider + ") : Fatura Okunamadı.";
        if (ShowCustomMessageDlg(unread + "\rFatura okuma işlemi tekrar denensin mi?", mtConfirmation, {mrYes, mrNo},
                                 mrNo) != mrYes)
            return unread + " (" + uuid + ")";
        QThread::sleep(RetryAfterSeconds);
    }
    QFile::remove(file);
    if (!QFile::rename(saved, file))
        throw Error("Dosya yazılamadı : " + file);
    return {};
} catch (const Error& error) {
    return "GeteDocument : " + error.message();
}

int TdmING::LoadEkleBelge(const QString& file, Component*) {
    emptyDocumentTables();
    if (!fileExists(file))
        return FileMissing;
    int result = FileMissing;
    try {
        const XmlDocument document(readFile(file));
        result = NotADocument;
        // A document that the company sent is kept as its own UBL.
        if (document.root().name() != "Envelope")
            return UBLDocumentReader(file, dteInvoice);
        const std::vector<XmlNode> invoices = invoicesOf(document);
        if (invoices.empty()) {
            MsgUyar("Fatura Okunamadı ! XML dosya Hatalı görünüyor", mtError);
            return NotADocument;
        }
        const XmlNode invoice = invoices.front();

        qBaslik_.Append();
        constexpr std::pair<const char*, const char*> header[] = {
            {"faturaId", "UUID"},
            {"faturaNo", "ID"},
            {"faturaTarihi", "IssueDate"},
            {"faturaTipi", "InvoiceTypeCode"},
            {"faturaTuru", "ProfileID"},
            {"paraBirimi", "DocumentCurrencyCode"},
            {"toplamMalHizmetMiktari", "LegalMonetaryTotal/LineExtensionAmount"},
            {"toplamIskontoTutari", "LegalMonetaryTotal/AllowanceTotalAmount"},
            {"toplamArtirimTutari", "LegalMonetaryTotal/ChargeTotalAmount"},
            {"vergiHaricToplam", "LegalMonetaryTotal/TaxExclusiveAmount"},
            {"vergiDahilTutar", "LegalMonetaryTotal/TaxInclusiveAmount"},
            {"yuvarlamaTutari", "LegalMonetaryTotal/PayableRoundingAmount"},
            {"odenecekTutar", "LegalMonetaryTotal/PayableAmount"},
            {"dovizCarpan", "PricingExchangeRate/CalculationRate"},
            {"dovizTarih", "PricingExchangeRate/Date"},
            {"toplamVergiTutari", "TaxTotal/TaxAmount"},
        };
        for (const auto& [field, path] : header)
            SetFieldFromXMLChild(qBaslik_, field, path, invoice);

        if (const XmlNode customer = invoice["AccountingCustomerParty"]) {
            readParty(qAlici_, customer);
            qAlici_.Post();
        }
        if (const XmlNode supplier = invoice["AccountingSupplierParty"]) {
            readParty(qSatici_, supplier);
            GenerateSenderACTID();
            qSatici_.Post();
        }
        readReferences(qIrsaliyeler_, invoice.children("DespatchDocumentReference"));
        if (const XmlNode order = invoice["OrderReference"])
            readReferences(qSiparisler_, {order});
        QString notes;
        for (const XmlNode note : invoice.children("Note"))
            notes += note.text() + '\n';
        if (!notes.isEmpty())
            qNotlar_.append({{"Notlar", notes}});

        int number = 0;
        for (const XmlNode line : invoice.children("InvoiceLine")) {
            ++number;
            qDetay_.Append();
            qDetay_["STOCKID"] = -1;
            qDetay_["UNIID"] = number;
            constexpr std::pair<const char*, const char*> fields[] = {
                {"siraNo", "ID"},
                {"aliciUrunKodu", "Item/BuyersItemIdentification/ID"},
                {"saticiUrunKodu", "Item/SellersItemIdentification/ID"},
                {"ureticiUrunKodu", "Item/ManufacturersItemIdentification/ID"},
                {"markaAdi", "Item/BrandName"},
                {"modelAdi", "Item/ModelName"},
                {"urunAdi", "Item/Name"},
                {"Tanim", "Item/Description"},
                {"miktar", "InvoicedQuantity"},
                {"birimFiyat", "Price/PriceAmount"},
                {"malHizmetMiktari", "LineExtensionAmount"},
                {"iskontoArtirimNedeni", "AllowanceCharge/AllowanceChargeReason"},
                {"iskontoTutari", "AllowanceCharge/Amount"},
                {"not", "Note"},
                {"toplamVergiTutari", "TaxTotal/TaxAmount"},
            };
            for (const auto& [field, path] : fields)
                SetFieldFromXMLChild(qDetay_, field, path, line);
            qDetay_["birimKodu"] = line["InvoicedQuantity"].attribute("unitCode");
            if (const XmlNode factor = line["AllowanceCharge/MultiplierFactorNumeric"]) {
                const QString text = NormalizeDecimalText(factor.text().trimmed()).replace(',', '.');
                qDetay_["iskontoOrani"] = text.toDouble() * 100;
            }
            qDetay_.Post();
            if (const XmlNode taxes = line["TaxTotal"])
                readTaxes(qDetayVergi_, taxes, number);
        }
        if (const XmlNode taxes = invoice["TaxTotal"])
            readTaxes(qBaslikVergi_, taxes, std::nullopt);
        qBaslik_.Post();
        return 0;
    } catch (const Error& error) {
        MsgUyar("LoadEkleBelge\n" + error.message(), mtError);
        return result;
    }
}

int TdmING::GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) {
    if (kind == dteDespatch || kind == dteGrowers)
        return Failed;
    try {
        const bool incoming = direction == "INBOUND";
        copiesAs({}, {});
        const auto reply =
            callInvoices(getInvoiceViewRequest{.UUID = uuid,
                                               .Identifier = incoming ? Provider->EtiketPK : Provider->Etiket,
                                               .VKN_TCKN = Provider->GetTCKVKN(),
                                               .Type_ = direction,
                                               .DocType = "PDF"});
        if (reply.DocData.size() < 2)
            throw Error("Servis belgenin görüntüsünü göndermedi.");
        writeFile(file, reply.DocData);
        return 0;
    } catch (const Error& error) {
        MsgUyar("PDF belge indirilemedi : \r\n\r\n" + error.message(), mtError);
        return Failed;
    }
}

QString TdmING::GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString&, const QString&) {
    try {
        copiesAs({}, {});
        const auto reply =
            callArchive(archive::getInvoiceDocumentRequestType{.UUID = uuid, .vkn = ProviderEArsiv()->GetTCKVKN()});
        if (reply.binaryData.value_or(QByteArray()).isEmpty())
            return "* Hata : " +
                   (reply.Detail.isEmpty() ? QString("Servis faturanın görüntüsünü göndermedi.") : reply.Detail);
        writeFile(file, *reply.binaryData);
        return {};
    } catch (const Error& error) {
        return "* Hata : " + error.message();
    }
}

QString TdmING::AcceptDocument(const QString& uuid, const QString&, TDocumentType kind) {
    DocumentAccepted = false;
    if (kind != dteInvoice)
        return "Bu provider'da geçerli değildir!";
    try {
        copiesAs({}, {});
        callInvoices(sendARRequest{.UUID = uuid,
                                   .Identifier = Provider->EtiketPK,
                                   .VKN_TCKN = Provider->GetTCKVKN(),
                                   .AR = "KABUL",
                                   .Note = {"Fatura kabul edildi."}});
        DocumentAccepted = true;
        UpdateDocumentStatus(uuid, "KABUL", "KABUL:" + ServerDate().toString("yyyyMMdd"), kind);
        return uuid + "\r\n Fatura Kabul Edildi";
    } catch (const Error& error) {
        return "Hata :" + error.message();
    }
}

QString TdmING::RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                               const QString& receiverTaxNo, const QString&, TDocumentType kind) {
    if (kind != dteInvoice)
        return "Bu provider'da geçerli değildir!";
    try {
        const QString folder = eDocumentPath(foldersOf(dteInvoice).SorgulaFolder);
        _BeforeExecFileName = folder + "efatura_Reject_Before.xml";
        _AfterExecFileName = folder + "efatura_Reject_After.xml";
        keepReplies = true;
        callInvoices(sendARRequest{
            .UUID = uuid, .Identifier = receiverAlias, .VKN_TCKN = receiverTaxNo, .AR = "RED", .Note = {reason}});
        UpdateDocumentStatus(uuid, "RED", "RED:" + ServerDate().toString("yyyyMMdd") + ":" + reason, kind);
        // The desk shows what it is told: an empty text would be an empty box.
        return "Fatura Başarı İle Red Edildi";
    } catch (const Error& error) {
        return "Hata :" + error.message();
    }
}

} // namespace kavrel
