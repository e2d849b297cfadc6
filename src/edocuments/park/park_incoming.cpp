// Documents that Park holds: the incoming lists, downloads, views and the register of mailboxes.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/edocuments/notices.h"
#include "core/messages/dialogs.h"
#include "edocuments/incoming/list_merge.h"
#include "edocuments/park/park_module.h"
#include "edocuments/routines/zip_entry.h"
#include "platform/os/files.h"

#include <QFileInfo>

namespace kavrel {

using namespace park;

namespace {

constexpr int NoIncomingList = -767, NoArchiveList = -667, Failed = -1;
const QString StartOfRegister = "01.01.2013";
const QString NotOffered = "Bu seçenek bu entegratörde aktif değildir!";
/// The unit of a registered user's mailbox, as opposed to its sender label.
const QString Mailbox = "PK";

std::vector<ListedDocument> listed(const InvoiceList& invoices) {
    std::vector<ListedDocument> result;
    for (const INVOICE& invoice : invoices.invoices) {
        if (!invoice.HEADER || invoice.UUID.value_or(QString()).trimmed().isEmpty())
            continue;
        result.push_back({invoice.UUID->trimmed(), true, [&invoice](DataSet& row) {
                              const HEADER2& header = *invoice.HEADER;
                              row["ReceiverPostBoxName"] = header.TO_.value_or(QString());
                              row["SenderPostBoxName"] = header.FROM.value_or(QString());
                              row["Partyname"] = header.CUSTOMER.value_or(QString());
                              row["Issuedate"] =
                                  header.ISSUE_DATE ? QDateTime(*header.ISSUE_DATE, QTime()) : QDateTime();
                              row["Sendertaxid"] = header.SENDER.value_or(QString());
                              row["Invoicetypecode"] = header.INVOICE_TYPE_CODE.value_or(QString());
                              row["Receivertaxid"] = header.RECEIVER.value_or(QString());
                              row["InvoiceId"] = invoice.ID.value_or(QString());
                              row["Profileid"] = header.PROFILEID.value_or(QString());
                              row["StatusCode"] = header.GIB_STATUS_CODE.value_or(0);
                              if (const auto& amount = header.PAYABLE_AMOUNT) {
                                  row["Currency"] = amount->currencyID.value_or(QString());
                                  SetFieldFromText(row, "ChargeTotal", amount->Text.trimmed());
                              }
                          }});
    }
    return result;
}

std::vector<ListedDocument> listed(const despatch::GetDespatchAdviceResponse& dispatches) {
    std::vector<ListedDocument> result;
    for (const despatch::DESPATCHADVICE& advice : dispatches.DESPATCHADVICE) {
        if (!advice.DESPATCHADVICEHEADER || advice.UUID.value_or(QString()).trimmed().isEmpty())
            continue;
        result.push_back({advice.UUID->trimmed(), true, [&advice](DataSet& row) {
                              const despatch::DESPATCHADVICEHEADER& header = *advice.DESPATCHADVICEHEADER;
                              const despatch::PARTINFO sender = header.SENDER.value_or(despatch::PARTINFO{});
                              const despatch::PARTINFO receiver = header.RECEIVER.value_or(despatch::PARTINFO{});
                              row["ReceiverPostBoxName"] = receiver.ALIAS.value_or(QString());
                              row["SenderPostBoxName"] = sender.ALIAS.value_or(QString());
                              row["Partyname"] = sender.IDENTIFIER.value_or(QString());
                              row["Issuedate"] =
                                  header.ISSUE_DATE ? QDateTime(*header.ISSUE_DATE, QTime()) : QDateTime();
                              row["Sendertaxid"] = sender.VKN.value_or(QString());
                              row["Despatchtypecode"] = header.TYPE_CODE.value_or(QString());
                              row["Receivertaxid"] = receiver.VKN.value_or(QString());
                              row["DespatchId"] = advice.ID.value_or(QString());
                              row["Profileid"] = header.PROFILEID.value_or(QString());
                              row["StatusCode"] = header.STATUS_CODE.value_or(QString()).trimmed().toInt();
                          }});
    }
    return result;
}

std::optional<despatch::CONTENT_TYPE> contentTypeOf(const QString& content) {
    const QString upper = content.toUpper();
    if (upper == "XML")
        return despatch::CONTENT_TYPE::XML;
    if (upper == "PDF")
        return despatch::CONTENT_TYPE::PDF;
    if (upper == "HTML")
        return despatch::CONTENT_TYPE::HTML;
    return std::nullopt;
}

} // namespace

void TdmPark::InvoiceToTmpTable(const InvoiceList& invoices, Component* desk) {
    DocumentToTmpTable(tmpGelenFaturalar, dteInvoice, listed(invoices), desk);
}

void TdmPark::DespatchToTmpTable(const despatch::GetDespatchAdviceResponse& dispatches, Component* desk) {
    DocumentToTmpTable(tmpGelenIrsaliyeler, dteDespatch, listed(dispatches), desk);
}

int TdmPark::GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) {
    const bool ofDispatches = deskDocumentsOf(desk).value_or(OwnerDesk).kind == dteDespatch;
    const TDocumentType kind = ofDispatches ? dteDespatch : dteInvoice;
    try {
        return renewingSession(kind, [&] {
            if (sessionOf(kind).isEmpty()) {
                MsgUyar("Servisle bağlantı kurulamadı!", mtWarning);
                return NoIncomingList;
            }
            if (ofDispatches) {
                const auto reply =
                    call(kind, despatch::GetDespatchAdvice{despatch::GetDespatchAdviceRequest{
                                   .REQUEST_HEADER = requestHeader(kind),
                                   .SEARCH_KEY = despatch::SEARCH_KEY2{.START_DATE = from.date(),
                                                                       .END_DATE = to.date(),
                                                                       .DIRECTION = "IN",
                                                                       .CONTENT_TYPE = despatch::CONTENT_TYPE::XML},
                                   .HEADER_ONLY = "N"}});
                if (reply.ERROR_TYPE)
                    throw Error(reply.ERROR_TYPE->ERROR_SHORT_DES.value_or(QString()));
                if (reply.DESPATCHADVICE.empty())
                    return NoIncomingList;
                tmpGelenIrsaliyeler.CloseOpen();
                DespatchToTmpTable(reply, desk);
                return 0;
            }
            const auto reply = call(kind, GetInvoice{GetInvoiceRequest{
                                              .REQUEST_HEADER = requestHeader(kind),
                                              .INVOICE_SEARCH_KEY = INVOICE_SEARCH_KEY2{.DATE_TYPE = DATE_TYPE::CREATE,
                                                                                        .START_DATE = from.date(),
                                                                                        .END_DATE = to.date(),
                                                                                        .READ_INCLUDED = true,
                                                                                        .DIRECTION = "IN"},
                                              .HEADER_ONLY = "N"}});
            if (reply.invoices.empty())
                return NoIncomingList;
            tmpGelenFaturalar.CloseOpen();
            InvoiceToTmpTable(reply, desk);
            return 0;
        });
    } catch (const Error& error) {
        MsgUyar("GetAvaliableInvoices : " + error.message(), mtError);
        return NoIncomingList;
    }
}

int TdmPark::GetEArchiveInvoicesByDate(const QDateTime&, const QDateTime&) {
    MsgUyar("Park gelen e-Arşiv faturalarını listelemiyor.", mtWarning);
    return NoArchiveList;
}

QString TdmPark::FetchDocumentContent(const QString& uuid, const QString& file, TDocumentType kind,
                                      const QString& direction, const QString& content) {
    if (OwnerDesk.are(dteArchiveInvoice, edocOut))
        return {};
    if (file.isEmpty())
        throw Error("Park (GetInvoice) Uyarlama hatası");
    if (kind == dteGrowers)
        return NotOffered;
    DocumentType = kind;
    UID = uuid;
    try {
        return renewingSession(kind, [&]() -> QString {
            if (sessionOf(kind).isEmpty())
                return "Entegratörde oturum açılamadı; belge indirilemedi.";
            // A document of the company's own is asked by its number too.
            const QString number =
                direction == "IN"
                    ? QString()
                    : GetDataAsString(QString("SELECT RECEIPTNO FROM %1 WHERE %2 AND "
                                              "%3 = :UUID")
                                          .arg(kindOf(kind).view, CompanyPeriodCond(), kindOf(kind).uuidColumn),
                                      {uuid});
            if (kind == dteDespatch) {
                const auto reply =
                    call(kind, despatch::GetDespatchAdvice{despatch::GetDespatchAdviceRequest{
                                   .REQUEST_HEADER = requestHeader(kind),
                                   .SEARCH_KEY = despatch::SEARCH_KEY2{.LIMIT = 1,
                                                                       .ID = number,
                                                                       .UUID = uuid,
                                                                       .READ_INCLUDED = true,
                                                                       .DIRECTION = direction,
                                                                       .CONTENT_TYPE = contentTypeOf(content)},
                                   .HEADER_ONLY = "N"}});
                if (reply.ERROR_TYPE)
                    return "* Hata : [ \r\n" + reply.ERROR_TYPE->ERROR_SHORT_DES.value_or(QString()) + "]";
                if (reply.DESPATCHADVICE.empty() || !reply.DESPATCHADVICE.front().CONTENT)
                    return "eDocumentLoder : Belge bulunamadı.\r\n(UUID : " + uuid + ", Belge No : " + number + ").";
                writeFile(file, reply.DESPATCHADVICE.front().CONTENT->Text);
                return {};
            }
            // Drafts are the company's own; a received document is never one.
            const bool drafts = Provider->DocSendToDraft && direction != "IN";
            const auto reply = call(
                kind,
                GetInvoiceWithType{GetInvoiceWithTypeRequest{
                    .REQUEST_HEADER = requestHeader(kind),
                    .INVOICE_SEARCH_KEY =
                        park::INVOICE_SEARCH_KEY{.LIMIT = 1,
                                                 .ID = number,
                                                 .UUID = uuid,
                                                 .TYPE_ = content,
                                                 .READ_INCLUDED = true,
                                                 .DIRECTION = direction,
                                                 .DRAFT_FLAG = drafts ? std::optional<QString>("Y") : std::nullopt},
                    .HEADER_ONLY = "N"}});
            if (reply.invoices.empty() || !reply.invoices.front().CONTENT)
                return "eDocumentLoder : Fatura bulunamadı.\r\n(UUID : " + uuid + ", Fatura No : " + number + ").";
            writeFile(file, reply.invoices.front().CONTENT->Text);
            return {};
        });
    } catch (const Error& error) {
        return EDocStatusText(error.message(), kindOf(kind).displayName);
    }
}

int TdmPark::GetPDF(const QString& uuid, const QString& file, const QString& direction, TDocumentType kind) {
    const bool outgoing = sameName(direction, "OUTBOUND") || sameName(direction, "OUTGOING");
    return FetchDocumentContent(uuid, file, kind, outgoing ? "OUT" : "IN", "PDF").isEmpty() ? 0 : Failed;
}

QString TdmPark::GeteDocument(const QString& uuid, const QString& file, const QDateTime&, const QDateTime&,
                              Component* desk) {
    const DeskDocuments asked = deskDocumentsOf(desk).value_or(OwnerDesk);
    const TDocumentType kind = asked.kind == dteDespatch ? dteDespatch : dteInvoice;
    return FetchDocumentContent(uuid, file, kind, asked.direction == edocIn ? "IN" : "OUT", "XML");
}

QString TdmPark::GetEArchiveInvoicePDF(const QString& uuid, const QString& file, const QString& type,
                                       const QString& direction) {
    QString answer = "* Hata :";
    DocumentType = dteArchiveInvoice;
    UID = uuid;
    try {
        if (sessionOf(dteArchiveInvoice).isEmpty())
            return answer + " Entegratörde oturum açılamadı.";
        const auto reply = callArchive(
            archive::ReadFromArchive{archive::ArchiveInvoiceReadRequest{.REQUEST_HEADER = archiveHeader("Y"),
                                                                        .INVOICEID = QFileInfo(file).completeBaseName(),
                                                                        .PORTAL_DIRECTION = direction,
                                                                        .PROFILE = type}});
        if (!reply.REQUEST_RETURN) {
            const QString reason = reply.ERROR_TYPE ? reply.ERROR_TYPE->ERROR_SHORT_DES.value_or(QString()) : QString();
            return answer + " eArşiv Fatura Okunamadı : (" + reason + ")";
        }
        if (reply.REQUEST_RETURN->RETURN_CODE != 0)
            return answer;
        if (reply.INVOICE.empty())
            return answer + " eArşiv Fatura Okunamadı : (Yanıtta belge yok)";
        // The PDF comes packed; only its own entry is taken, and nothing of the archive reaches the disk.
        writeFile(file, readZipEntry(reply.INVOICE.front().Text, uuid + ".pdf"));
        return {};
    } catch (const Error& error) {
        answer += error.message();
        MsgUyar("PDF belge indirilemedi : " + error.message(), mtWarning);
        return answer;
    }
}

DataSet* TdmPark::GetKullaniciListesi(const QString& taxNo, const QString&, bool, const TDocumentsType& kinds) try {
    TDocumentType listed = dteInvoice;
    for (const TDocumentType kind : {dteInvoice, dteArchiveInvoice, dteDespatch}) {
        if (!kinds.contains(kind))
            continue;
        sessionOf(kind);
        if (kind != dteInvoice)
            listed = kind;
    }
    if (eDocumentAuthorization(listed).isEmpty())
        throw Error(kindOf(listed).displayName + " Dağıtım Modülü Yetkilendirilemedi!");
    tmpGIBAdresList.setSort({});
    tmpGIBAdresList.CloseOpen();
    if (taxNo.trimmed().isEmpty())
        return nullptr;
    const UserList users =
        listed == dteDespatch ? isGIBUserDespatch(taxNo.trimmed(), {}, listed) : isGIBUser(taxNo.trimmed(), {}, listed);
    struct Registered {
        int position;
        const GIBUSER* user;
        QDateTime time;
    };
    std::vector<Registered> taken;
    int position = 0;
    for (const GIBUSER& user : users.users) {
        ++position;
        if (user.TITLE.value_or(QString()).isEmpty() || user.UNIT_.value_or(QString()) != Mailbox)
            continue;
        const QString time = user.REGISTER_TIME.value_or(QString());
        taken.push_back(
            {position, &user,
             time.isEmpty() ? QDateTime(QDate(2013, 1, 1), QTime()) : QDateTime::fromString(time, Qt::ISODate)});
    }
    // The mailboxes are listed in the order of their registering: the first is the taxpayer's own, the later ones
    // are its branches'.
    std::ranges::stable_sort(taken, {}, &Registered::time);
    const auto first = taken.begin();
    for (auto one = taken.begin(); one != taken.end(); ++one) {
        const GIBUSER& user = *one->user;
        tmpGIBAdresList.append({{"rowno", one->position},
                                {"subeli", one != first},
                                {"iseDesPatch", false},
                                {"etiket", user.ALIAS.value_or(QString())},
                                {"kamuKurulusu", user.TYPE_.value_or(QString()).contains("amu")},
                                {"kayitZamani", one->time.toString("dd.MM.yyyy hh:mm:ss")},
                                {"unvan", *user.TITLE},
                                {"vergiTcKimlikNo", user.IDENTIFIER.value_or(QString())}});
    }
    tmpGIBAdresList.First();
    return &tmpGIBAdresList;
} catch (const Error& error) {
    MsgUyar("CheckCustomerTaxId : " + error.message(), mtError);
    return nullptr;
}

DataSet* TdmPark::GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) {
    return GetKullaniciListesi(taxNo, StartOfRegister, false, kinds);
}

int TdmPark::LoadEkleBelge(const QString& file, Component* desk) {
    const DeskDocuments ofDesk = deskDocumentsOf(desk).value_or(OwnerDesk);
    if (ofDesk.kind == dteGrowers)
        return 0;
    DocumentType = ofDesk.kind == dteDespatch ? dteDespatch : dteInvoice;
    return UBLDocumentReader(file, DocumentType);
}

} // namespace kavrel
