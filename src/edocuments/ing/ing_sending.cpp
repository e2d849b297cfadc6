// What the company sends through ING, what became of it, and the register of e-invoice users.
#include "core/messages/dialogs.h"
#include "edocuments/ing/ing_module.h"
#include "edocuments/routines/codes.h"
#include "edocuments/sending/send_record.h"

#include <QCoreApplication>

namespace kavrel {

using namespace fit;

namespace {

const QString NotOffered = "Bu provider'da geçerli değildir!";
const QString StartOfRegister = "01.01.2011";
/// The part of a mailbox alias that names a receiving mailbox.
const QString ReceivingMailbox = "pk@";

} // namespace

QString TdmING::take(const Outgoing& document) {
    if (document.kind == dteDespatch || document.kind == dteGrowers)
        return sendFailure(kindOf(document.kind).displayName +
                           " ING'in servislerinde gönderilemez; belge gönderilmedi.");
    return {};
}

QByteArray TdmING::build(const Outgoing& document, const QString& ettn) {
    if (document.offline)
        return TdataModuleSending::build(document, ettn);
    return GenerateEfaturaZIP_Data(document.receiptId, document.scenario, false, ettn, document.kind);
}

QString TdmING::deliver(const Outgoing& document, const QByteArray& package, SendRecord& record) {
    bind(document.kind == dteArchiveInvoice); // raises before the document is claimed when the account has no address
    return TdataModuleSending::deliver(document, package, record);
}

QString TdmING::failed(const Outgoing&, const QString& reason) {
    return sendFailure("* Hata: (" + UID + ")\r\n" + reason);
}

QString TdmING::post(const Outgoing& document, const QByteArray& package, SendRecord& record) {
    if (document.kind == dteArchiveInvoice) {
        const auto reply = callArchive(archive::sendInvoiceRequestType{.senderID = Provider->GetTCKVKN(),
                                                                       .receiverID = AliciVKN,
                                                                       .docType = "XML",
                                                                       .hash = HashMD5,
                                                                       .binaryData = package});
        if (reply.Result.Result_ == archive::ResultType::FAIL) {
            record.release();
            return sendFailure("* Hata: (" + UID + ")\r\n" + reply.Detail);
        }
        const auto& taken = reply.preCheckSuccessResults;
        // The e-archive service names no envelope and no state: the invoice keeps those it has.
        // A success without its result numbered nothing: the invoice keeps its own number.
        if (!taken || taken->empty())
            return keepAcceptance(record, UID, {}, SendRecord::AsBefore, SendRecord::AsBefore);
        const archive::PreCheckSuccess& first = taken->front();
        return keepAcceptance(record, first.UUID.value_or(UID).trimmed().isEmpty() ? UID : *first.UUID,
                              first.InvoiceNumber.value_or(QString()).trimmed(), SendRecord::AsBefore,
                              SendRecord::AsBefore);
    }

    const auto reply = callInvoices(sendUBLRequest{.VKN_TCKN = Provider->GetTCKVKN(),
                                                   .SenderIdentifier = Provider->Etiket,
                                                   .ReceiverIdentifier = document.alias,
                                                   .DocType = "INVOICE",
                                                   .DocData = package});
    if (reply.Response.empty())
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge yok.");
    const auto thisOne =
        std::ranges::find_if(reply.Response, [&](const SendUBLResponseType& one) { return one.UUID == UID; });
    const SendUBLResponseType& taken = thisOne != reply.Response.end() ? *thisOne : reply.Response.front();
    return keepAcceptance(record, taken.UUID.isEmpty() ? UID : taken.UUID, taken.ID.trimmed(), taken.EnvUUID);
}

bool TdmING::confirmArrival(TDocumentType kind, SendRecord& record) {
    try {
        if (kind == dteArchiveInvoice) {
            const auto reply = callArchive(
                archive::getInvoiceDocumentRequestType{.UUID = record.uuid(), .vkn = Provider->GetTCKVKN()});
            if (reply.binaryData.value_or(QByteArray()).isEmpty())
                return false;
        } else {
            const auto reply = callInvoices(getInvoiceViewRequest{.UUID = record.uuid(),
                                                                  .Identifier = Provider->Etiket,
                                                                  .VKN_TCKN = Provider->GetTCKVKN(),
                                                                  .Type_ = "OUTBOUND",
                                                                  .DocType = "PDF"});
            if (reply.DocData.size() < 2)
                return false;
        }
    } catch (const soap::CallError& error) {
        if (error.kind == soap::CallError::Kind::Unanswered)
            throw;
        return false; // the service does not know the document
    }
    record.markSent({record.uuid(),
                     {},
                     SendRecord::AsBefore,
                     kind == dteArchiveInvoice ? SendRecord::AsBefore : SendRecord::Written(QString())});
    return true;
}

QString TdmING::CheckeDocumentState(int receiptId, TDocumentType kind) {
    if (kind == dteArchiveInvoice)
        return CheckEArchiveInvoiceState(receiptId);
    if (kind == dteDespatch || kind == dteGrowers)
        return NotOffered;
    DocumentType = dteInvoice;
    try {
        SendRecord record(dteInvoice, receiptId);
        UID = record.uuid();
        if (record.envelope().trimmed().isEmpty())
            return "Hata : Belgenin zarfı entegratöre gönderilmemiş.";
        copiesAs("CheckeDocumentState_Request_", "CheckeDocumentState_Result_");
        const auto reply = callInvoices(getEnvelopeStatusRequest{
            .Identifier = Provider->Etiket, .VKN_TCKN = Provider->GetTCKVKN(), .UUID = {record.envelope()}});
        if (reply.Response.empty())
            return {};
        const getEnvelopeStatusResponseType& state = reply.Response.front();
        const QString code = state.ResponseCode.value_or(QString()), text = state.Description.value_or(QString());
        record.storeState(code, text, false);
        return "Sorgu Sonucu :\r\n(" + code + ") " + text;
    } catch (const Error&) {
        return "Hata : " + GetEDocumentErrorText(14);
    }
}

QString TdmING::CheckEArchiveInvoiceState(int) { return NotOffered; }

DataSet* TdmING::GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool, const TDocumentsType&) {
    tmpGIBAdresList.setSort({});
    tmpGIBAdresList.CloseOpen();
    try {
        copiesAs({}, {});
        const QString folder = eDocumentPath(foldersOf(dteInvoice).SorgulaFolder);
        _BeforeExecFileName = folder + "efaturaKullaniciBilgisi_Before.xml";
        _AfterExecFileName = folder + "efaturaKullaniciBilgisi_After.xml";
        keepReplies = true;
        const bool receiving = Provider->EtiketPK.contains(ReceivingMailbox);
        getUserListRequest request{.Identifier = receiving ? Provider->EtiketPK : Provider->Etiket,
                                   .VKN_TCKN = Provider->GetTCKVKN(),
                                   .Role = receiving ? "PK" : "GB"};
        if (!taxNo.trimmed().isEmpty())
            request.Filter_VKN_TCKN = taxNo.trimmed();
        if (!startDate.trimmed().isEmpty()) {
            const QDate since = QDate::fromString(startDate.trimmed(), "dd.MM.yyyy");
            if (!since.isValid())
                throw Error("Geçersiz tarih : " + startDate);
            request.RegisteredAfter = QDateTime(since, QTime());
        }
        const auto reply = callInvoices(request);
        for (const UserType& user : reply.User) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            tmpGIBAdresList.append({{"rowno", tmpGIBAdresList.RecordCount() + 1},
                                    {"subeli", false},
                                    {"vergiTcKimlikNo", user.Identifier},
                                    {"unvan", user.Title},
                                    {"etiket", user.Alias},
                                    {"kayitZamani", user.RegisterTime.toString("dd.MM.yyyy HH:mm:ss")},
                                    {"kamuKurulusu", user.Type_ != "Özel"}});
        }
    } catch (const Error&) {
        ShowEDocumentError(102);
    }
    SetBranchFlags(tmpGIBAdresList);
    tmpGIBAdresList.First();
    return &tmpGIBAdresList;
}

DataSet* TdmING::GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) {
    return GetKullaniciListesi(taxNo, StartOfRegister, false, kinds);
}

} // namespace kavrel
