// Documents that EDM holds: the incoming lists, downloads, views and the register of mailboxes.
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "edocuments/edm/despatch_messages.h"
#include "edocuments/edm/edm_module.h"
#include "edocuments/edm/invoice_messages.h"
#include "edocuments/incoming/list_merge.h"
#include "edocuments/providers/xml_tables.h"
#include "platform/os/files.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace kavrel {

using namespace edm;

namespace {

constexpr int NoIncomingList = -767, NoArchiveList = -667, Failed = -1;
const QString StartOfRegister = "01.01.2013";
/// The state of a document that waits for the company's answer.
const QString AwaitingAnswer = "ACCEPT - SUCCEED";

template <class Header>
void describeParties(DataSet& row, const Header& header) {
    row["ReceiverPostBoxName"] = header.TO_.value_or(QString());
    row["SenderPostBoxName"] = header.FROM.value_or(QString());
    row["Partyname"] = header.CUSTOMER.value_or(QString());
    row["Issuedate"] = header.ISSUE_DATE ? QDateTime(*header.ISSUE_DATE, QTime()) : QDateTime();
    row["Sendertaxid"] = header.SENDER.value_or(QString());
    row["Receivertaxid"] = header.RECEIVER.value_or(QString());
    row["Profileid"] = header.PROFILEID.value_or(QString());
    row["StatusCode"] = header.GIB_STATUS_CODE.value_or(0);
}

void describeKind(DataSet& row, const invoices::INVOICE& invoice) {
    row["InvoiceId"] = invoice.ID.value_or(QString());
    row["Invoicetypecode"] = invoice.HEADER->PROFILEID.value_or(QString());
    if (const auto& amount = invoice.HEADER->PAYABLE_AMOUNT) {
        row["Currency"] = amount->currencyID.endsWith('_') ? amount->currencyID.chopped(1) : amount->currencyID;
        SetFieldFromText(row, "ChargeTotal", amount->Text.trimmed());
    }
}

void describeKind(DataSet& row, const despatches::DESPATCH& dispatch) {
    row["DespatchId"] = dispatch.ID.value_or(QString());
    row["Despatchtypecode"] = dispatch.HEADER->PROFILEID.value_or(QString());
}

/// A document without a header or UUID names nothing that a list could show.
template <class Document>
std::vector<ListedDocument> listed(const std::vector<Document>& documents) {
    std::vector<ListedDocument> result;
    for (const Document& document : documents) {
        if (!document.HEADER || document.UUID.value_or(QString()).trimmed().isEmpty())
            continue;
        result.push_back(
            {document.UUID->trimmed(), document.HEADER->STATUS == AwaitingAnswer, [&document](DataSet& row) {
                 describeParties(row, *document.HEADER);
                 describeKind(row, document);
             }});
    }
    return result;
}

/// A downloaded UBL without what only its signature needs.
QByteArray withoutExtensions(const QByteArray& ubl) {
    const XmlDocument document(ubl);
    for (const QString name : {"UBLExtensions", "UBLVersionID", "CustomizationID"})
        document.root()[name].remove();
    return document.toBytes();
}

} // namespace

QByteArray TdmEDM::download(TDocumentType kind, const QString& uuid, ContentType content, TeDocDirection direction) {
    const bool outgoing = direction == edocOut;
    const REQUEST_HEADERType header = requestHeader(kind, HeaderUse::Work);
    const auto fileOf = [](const auto& documents) {
        if (documents.empty() || !documents.front().CONTENT)
            throw Error("Belge entegratörde bulunamadı.");
        return documents.front().CONTENT->Text;
    };
    if (kind == dteDespatch) {
        return fileOf(call(kind, despatches::GetDespatchRequest{.REQUEST_HEADER = header,
                                                                .DESPATCH_SEARCH_KEY = {{
                                                                    .LIMIT = outgoing ? 1 : 500,
                                                                    .UUID = uuid,
                                                                    .DIRECTION = outgoing ? "OUT" : "IN",
                                                                }},
                                                                .HEADER_ONLY = "N",
                                                                .DESPATCH_CONTENT_TYPE = content})
                          .despatches);
    }
    return fileOf(call(kind, invoices::GetInvoiceRequest{.REQUEST_HEADER = header,
                                                         .INVOICE_SEARCH_KEY = {{
                                                             .LIMIT = outgoing ? 1 : 500,
                                                             .UUID = uuid,
                                                             .DIRECTION = outgoing ? "OUT" : "IN",
                                                         }},
                                                         .HEADER_ONLY = "N",
                                                         .INVOICE_CONTENT_TYPE = content})
                      .invoices);
}

int TdmEDM::GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) {
    const bool ofDispatches = deskDocumentsOf(desk).value_or(OwnerDesk).kind == dteDespatch;
    const TDocumentType kind = ofDispatches ? dteDespatch : dteInvoice;
    TupMemoryData& list = ofDispatches ? tmpGelenIrsaliyeler : tmpGelenFaturalar;
    StartDate = from.date();
    EndDate = to.date();
    const auto take = [&](const std::vector<ListedDocument>& documents) {
        if (documents.empty())
            return NoIncomingList;
        const auto restoreFilter = qScopeGuard([&list, filter = list.Filter()] { list.setFilter(filter); });
        list.setFilter({});
        list.CloseOpen();
        if (const QString file = savedIncomingListFile(kind, desk); fileExists(file)) {
            TupMemoryData saved;
            loadRowset(saved, readFile(file));
            list.LoadFromDataSet(saved);
        }
        DocumentToTmpTable(list, kind, documents, desk);
        return 0;
    };
    try {
        if (ticketOf(kind).isEmpty())
            return NoIncomingList;
        const REQUEST_HEADERType header = requestHeader(kind, HeaderUse::Work);
        const bool dated = StartDate.isValid() && EndDate.isValid();
        const auto dateOf = [dated](QDate date) { return dated ? std::optional(date) : std::nullopt; };
        if (kind == dteDespatch) {
            const auto reply =
                call(kind, despatches::GetDespatchRequest{.REQUEST_HEADER = header,
                                                          .DESPATCH_SEARCH_KEY = {{.LIMIT = 500,
                                                                                   .START_DATE = dateOf(StartDate),
                                                                                   .END_DATE = dateOf(EndDate),
                                                                                   .DIRECTION = "IN"}},
                                                          .HEADER_ONLY = "N"});
            return take(listed(reply.despatches));
        }
        const auto reply =
            call(kind, invoices::GetInvoiceRequest{.REQUEST_HEADER = header,
                                                   .INVOICE_SEARCH_KEY = {{.LIMIT = 500,
                                                                           .START_DATE = dateOf(StartDate),
                                                                           .END_DATE = dateOf(EndDate),
                                                                           .DIRECTION = "IN"}},
                                                   .HEADER_ONLY = "N"});
        return take(listed(reply.invoices));
    } catch (const Error& error) {
        MsgUyar("GetAvaliableInvoices : \r\n\r\n" + error.message(), mtError);
        return NoIncomingList;
    }
}

int TdmEDM::GetEArchiveInvoicesByDate(const QDateTime&, const QDateTime&) {
    MsgUyar("EDM gelen e-Arşiv faturalarını listelemiyor.", mtWarning);
    return NoArchiveList;
}

QString TdmEDM::GeteDocument(const QString& uuid, const QString& file, const QDateTime&, const QDateTime&,
                             Component* desk) try {
    if (file.isEmpty())
        throw Error("EDM (GeteDocument) Uyarlama hatası");
    const DeskDocuments asked = deskDocumentsOf(desk).value_or(OwnerDesk);
    const TDocumentType kind = asked.kind == dteDespatch ? dteDespatch : dteInvoice;
    if (ticketOf(kind).isEmpty())
        return "Entegratörde oturum açılamadı; belge indirilemedi.";
    UID = uuid;
    const QByteArray ubl = download(kind, uuid, ContentType::XML, asked.direction);
    // Read before it replaces the file: garbage must not.
    LoadXmlToDataSet(XmlDocument(withoutExtensions(ubl)), tmpBaslik, tmpDetay);
    writeFile(file, ubl);
    return {};
} catch (const Error& error) {
    RErrMsg about;
    about.Add(UID, true);
    about.Add(ReceiptNo);
    return eMsgAnalysis(error.message(), about, false);
}

int TdmEDM::GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) {
    if (kind == dteGrowers || file.contains("eMustahsil"))
        return Failed;
    try {
        if (ticketOf(kind).isEmpty())
            return Failed;
        UID = uuid;
        const bool outgoing = sameName(direction, "OUTBOUND") || sameName(direction, "OUTGOING") ||
                              (direction.isEmpty() && DocDirection == edocOut);
        writeFile(file, download(kind, uuid, ContentType::PDF, outgoing ? edocOut : edocIn));
        return 0;
    } catch (const Error& error) {
        MsgUyar("PDF belge indirilemedi : \r\n\r\n" + error.message(), mtError);
        return Failed;
    }
}

QString TdmEDM::GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString&,
                                      const QString& direction) {
    try {
        if (ticketOf(dteArchiveInvoice).isEmpty())
            return "* Hata : Entegratörde oturum açılamadı.";
        UID = uuid;
        const TeDocDirection way = sameName(direction, "IN") ? edocIn : edocOut;
        writeFile(file, download(dteArchiveInvoice, uuid, ContentType::PDF, way));
        return {};
    } catch (const Error& error) {
        MsgUyar("PDF belge indirilemedi : \r\n\r\n" + error.message(), mtError);
        return "* Hata :";
    }
}

DataSet* TdmEDM::GetKullaniciListesi(const QString& taxNo, const QString&, bool, const TDocumentsType& kinds) try {
    for (const TDocumentType kind : {dteInvoice, dteDespatch}) {
        if (kinds.contains(kind) && ticketOf(kind).isEmpty()) {
            throw Error(kind == dteInvoice ? "eFatura Dağıtm Modülü Yetkilendirilemedi!"
                                           : "eİrsaliye Dağıtım Modülü Yetkilendirilemedi!");
        }
    }
    DataSet& list = tmpGIBAdresList;
    tmpGIBAdresList.setSort({});
    tmpGIBAdresList.CloseOpen();
    // Without a number EDM is asked nothing: it offers its register only by taxpayer.
    for (const TDocumentType kind : {dteInvoice, dteDespatch}) {
        if (!kinds.contains(kind) || taxNo.trimmed().isEmpty())
            continue;
        const auto reply = call(kind, CheckUserRequest{.REQUEST_HEADER = requestHeader(kind, HeaderUse::Work),
                                                       .USER = GIBUSER{.IDENTIFIER = taxNo.trimmed()}});
        for (const GIBUSER& user : reply.users) {
            if (user.TITLE.value_or(QString()).isEmpty())
                continue;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QDateTime registered = QDateTime::fromString(user.REGISTER_TIME.value_or(QString()), Qt::ISODate);
            list.append({{"rowno", list.RecordCount() + 1},
                         {"subeli", false},
                         {"etiket", user.ALIAS.value_or(QString())},
                         {"kamuKurulusu", user.TYPE_.value_or(QString()).contains("amu")},
                         {"kayitZamani", registered.date().toString("dd.MM.yyyy")},
                         {"unvan", *user.TITLE},
                         {"vergiTcKimlikNo", user.IDENTIFIER.value_or(QString())},
                         {"iseDesPatch", kind == dteDespatch}});
        }
    }
    SetBranchFlags(tmpGIBAdresList);
    tmpGIBAdresList.First();
    return &tmpGIBAdresList;
} catch (const Error& error) {
    MsgUyar("CheckCustomerTaxId : " + error.message(), mtError);
    return nullptr;
}

DataSet* TdmEDM::GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) {
    return GetKullaniciListesi(taxNo, StartOfRegister, false, kinds);
}

int TdmEDM::LoadEkleBelge(const QString& file, Component* desk) {
    const DeskDocuments ofDesk = deskDocumentsOf(desk).value_or(OwnerDesk);
    if (ofDesk.kind == dteGrowers)
        return 0;
    DocumentType = ofDesk.kind == dteDespatch ? dteDespatch : dteInvoice;
    return UBLDocumentReader(file, DocumentType);
}

} // namespace kavrel
