#include "core/settings/settings.h"
#include "edocuments/qnb/earchive_messages.h"
#include "edocuments/qnb/qnb_module.h"
#include "edocuments/qnb/qnb_texts.h"
#include "edocuments/sending/send_record.h"
#include "platform/data/change_log.h"
#include "platform/os/files.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace kavrel {

using namespace qnb;

namespace {

const RegisterProviderModule<TdmFINANSBANK> registered("TdmFINANSBANK");

const QByteArray ByteOrderMark = "\xEF\xBB\xBF";
/// A processing state: the connector could not process the document.
constexpr int NotProcessed = 2;
/// A fault of the service, from `GidenFaturaSorgula`.
constexpr int ServiceFault = 15;

QString connectorNamespace() { return IniReadString("eBelge", "EFBConnectorNamespace", "urn:efb:connector/"); }
QString archiveNamespace() { return IniReadString("eBelge", "EFBArchiveNamespace", "urn:efb:earsiv/"); }

/// The settings name the service's description; its service answers at the same address.
QString endpointOf(const QString& address) {
    return QString(address).remove(QRegularExpression("\\?wsdl$", QRegularExpression::CaseInsensitiveOption)).trimmed();
}

/// An account without an address of its own uses the integrator's public connector, whose host the settings name
/// with its scheme: "https://connector.example".
QString publicConnector() {
    QString host = IniReadString("eBelge", "EFBConnectorHost").trimmed();
    while (host.endsWith('/'))
        host.chop(1);
    return host.isEmpty() ? QString() : host + "/connector/ws/connectorService?wsdl";
}

QString sorgulaFile(const QString& name) {
    return eDocumentPath(foldersOf(dteInvoice).SorgulaFolder, name + "_" + GetComputerName() + ".xml");
}

/// "yyyyMMdd", perhaps with the time after it.
QDateTime digitsToDateTime(const QString& digits) {
    const QString padded = digits.trimmed().leftJustified(14, '0').left(14);
    return QDateTime::fromString(padded, "yyyyMMddHHmmss");
}

} // namespace

QString TdmFINANSBANK::companyTaxNo() const { return Provider ? Provider->GetTCKVKN() : QString(); }

QString TdmFINANSBANK::serviceAddress() {
    const bool archive = DocumentType == dteArchiveInvoice;
    QString address = Provider ? Provider->wsURL.trimmed() : QString();
    if (address.isEmpty() && Provider && !archive)
        address = publicConnector();
    WSUrl = endpointOf(address);
    if (WSUrl.isEmpty())
        throw Error(archive ? "FB (eArşiv) : Web Servis URL bulunamadı." : "Özel Entegratör Tanımlarınız Eksik");
    return WSUrl;
}

std::unique_ptr<soap::Client> TdmFINANSBANK::serviceOf(const QString& beforeFile, const QString& afterFile) {
    const bool archive = DocumentType == dteArchiveInvoice;
    serviceAddress();
    auto client = std::make_unique<soap::Client>(soap::Binding{
        .address = WSUrl,
        .nameSpace = archive ? archiveNamespace() : connectorNamespace(),
        .timeoutMilliseconds = timeoutMilliseconds,
        .style = soap::Style::Bare,
        .action = soap::Action::None,
    });
    client->useToken({Provider->UserName, Provider->Password});
    // The copies are for looking into a failure; one that cannot be written must not stop the call.
    const auto keep = [](const QString& file, const QByteArray& bytes) {
        try {
            if (!file.isEmpty())
                writeFile(file, bytes);
        } catch (const Error&) {
        }
    };
    client->OnRequest += [=](const QString&, const QByteArray& request) { keep(beforeFile, request); };
    client->OnReply += [=](const QString&, const QByteArray& reply) { keep(afterFile, reply); };
    return client;
}

QString TdmFINANSBANK::SendeDocumentData(int receiptId, const QString& receiverTaxNo, const QString& alias,
                                         const QString& scenario, TDocumentType kind, bool offline) {
    // The connector takes invoices only.
    if (kind == dteDespatch || kind == dteGrowers)
        return sendFailure(kindOf(kind).displayName + " QNB Finansbank ile gönderilemez; belge gönderilmedi.");
    return TdataModuleSending::SendeDocumentData(receiptId, receiverTaxNo, alias, scenario, kind, offline);
}

QString TdmFINANSBANK::SendEArchiveData(int receiptId, const QString& scenario, bool offline,
                                        const QString& existingEttn, TDocumentType) {
    return TdataModuleSending::SendEArchiveData(receiptId, scenario, offline, existingEttn, dteArchiveInvoice);
}

QString TdmFINANSBANK::take(const Outgoing&) {
    UID.clear();
    return {};
}

QString TdmFINANSBANK::deliver(const Outgoing& document, const QByteArray& ubl, SendRecord& record) {
    serviceAddress(); // before the document is claimed: without an address nothing can have gone out
    return TdataModuleSending::deliver(document, ubl, record);
}

QString TdmFINANSBANK::failed(const Outgoing&, const QString& reason) {
    return sendFailure("(" + UID + ")\r\n" + reason);
}

QString TdmFINANSBANK::post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) {
    const TDocumentType kind = document.kind;
    const QString before = eDocumentPath(foldersOf(kind).XmlOutFolder, UID + "_Before.xml");
    const QString after = eDocumentPath(foldersOf(kind).XmlOutFolder, UID + "_After.xml");
    SendRecord::Acceptance accepted;
    if (kind == dteArchiveInvoice) {
        const auto reply =
            call(earchive::faturaOlustur{.input = jsonOf({{"islemId", UID},
                                                          {"vkn", companyTaxNo()},
                                                          {"sube", "000000"},
                                                          {"kasa", "0000"},
                                                          {"erpKodu", Provider->Corporate},
                                                          {"goruntuOlusturulsunMu", "0"},
                                                          {"numaraVerilsinMi", "0"}}),
                                         .fatura = earchive::belge{.belgeFormati = earchive::belgeFormatiEnum::UBL,
                                                                   .belgeIcerigi = ubl}},
                 before, after);
        if (!reply.return_ || !reply.return_->resultCode)
            throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında sonuç kodu yok.");
        const QString code = reply.return_->resultCode->trimmed();
        if (code != ArchiveSuccess) {
            record.release();
            return sendFailure("FB (eArşiv) : Fatura gönderilemedi.\r\rHata Kodu : " + code +
                               "\rHata Mesajı : " + reply.return_->resultText.value_or(QString()));
        }
        QString uuid, number;
        for (const entry& pair : reply.return_->resultExtra.entries) {
            if (pair.key == "uuid")
                uuid = pair.value.value_or(QString()).trimmed();
            else if (pair.key == "faturaNo")
                number = pair.value.value_or(QString()).trimmed();
        }
        // Without a UUID of its own the service keeps the one it was given.
        accepted = {uuid.isEmpty() ? UID : uuid, number, uuid.isEmpty() ? UID : uuid};
    } else {
        const QByteArray marked = ByteOrderMark + ubl;
        HashMD5 = QCryptographicHash::hash(marked, QCryptographicHash::Md5).toHex();
        const auto reply = call(belgeGonderExt{.parametreler =
                                                   gidenBelgeParametreleri{
                                                       .belgeHash = HashMD5,
                                                       .belgeNo = Document->qryBaslik["RECEIPTNO"].AsString(),
                                                       .belgeTuru = "FATURA_UBL",
                                                       .belgeVersiyon = "1.2",
                                                       .erpKodu = Provider->Corporate,
                                                       .mimeType = "application/xml",
                                                       .vergiTcKimlikNo = companyTaxNo(),
                                                       .veri = marked,
                                                   }},
                                before, after);
        const QString oid = reply.belgeOid.value_or(QString()).trimmed();
        // Without its identifier the invoice can be neither asked for nor fetched.
        if (oid.isEmpty())
            throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belgeOid yok.");
        accepted = {UID, {}, oid};
    }
    return keepAcceptance(record, accepted.uuid, accepted.number, accepted.envelope);
}

bool TdmFINANSBANK::confirmArrival(TDocumentType, SendRecord& record) {
    const QString copy = sorgulaFile("ConfirmArrival_After");
    try {
        if (DocumentType == dteArchiveInvoice) {
            const auto reply = call(
                earchive::faturaSorgula{.input = jsonOf({{"faturaUuid", record.uuid()}, {"donenBelgeFormati", "3"}})},
                {}, copy);
            if (!reply.return_ || reply.return_->resultCode.value_or(QString()).trimmed() != ArchiveSuccess)
                return false;
            record.markSent({record.uuid(), {}, record.uuid()});
            return true;
        }
        const auto reply =
            call(gidenBelgeDurumSorgulaEttn{.vergiTcKimlikNo = companyTaxNo(), .ettn = record.uuid()}, {}, copy);
        if (!reply.return_ || reply.return_->durum == NotProcessed)
            return false;
        record.markSent({record.uuid(), reply.return_->belgeNo.value_or(QString()),
                         reply.return_->yerelBelgeOid.value_or(QString())});
        return true;
    } catch (const soap::CallError& error) {
        if (error.kind == soap::CallError::Kind::Unanswered)
            throw;
        return false; // the service does not know it
    }
}

int TdmFINANSBANK::GidenFaturaSorgula(const QString& belgeOid, rSorguYaniti& answer) {
    try {
        const auto reply = call(gidenBelgeDurumSorgula{.vergiTcKimlikNo = companyTaxNo(), .belgeOid = belgeOid}, {},
                                sorgulaFile("GetInvoiceState_After"));
        if (!reply.return_)
            throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında belge durumu yok.");
        const gidenBelgeDurum& state = *reply.return_;
        answer.belgeNo = state.belgeNo.value_or(QString());
        answer.aciklama = state.aciklama.value_or(QString());
        answer.alimTarihi = digitsToDateTime(state.alimTarihi.value_or(QString()));
        answer.durum = state.durum;
        answer.gonderimDurumu = state.gonderimDurumu;
        answer.gonderimCevabiKodu = state.gonderimCevabiKodu;
        answer.yanitDurumu = state.yanitDurumu;
        return 0;
    } catch (const soap::CallError& error) {
        if (error.kind != soap::CallError::Kind::Fault)
            throw;
        ReturnMessage = error.message();
        return ServiceFault;
    }
}

QString TdmFINANSBANK::CheckeDocumentState(int receiptId, TDocumentType kind) {
    if (kind != dteInvoice)
        return "Bu provider'da geçerli değildir!";
    DocumentType = dteInvoice;
    try {
        SendRecord record(kind, receiptId);
        if (record.envelope().trimmed().isEmpty())
            return "Hata : Belge entegratöre gönderilmemiş, ya da gönderim sonucu alınamamış.";
        rSorguYaniti answer;
        if (GidenFaturaSorgula(record.envelope(), answer) == ServiceFault)
            return "Hata : " + ReturnMessage;
        if (answer.gonderimCevabiDetayi.isEmpty())
            answer.gonderimCevabiDetayi = SendStateText(answer.gonderimDurumu);
        const QString summary = (answer.gonderimCevabiDetayi + " " + answer.yanitGonderimCevabiDetayi).trimmed();
        if (record.isUnanswered() || !answer.belgeNo.trimmed().isEmpty())
            record.markSent(
                {record.uuid(), answer.belgeNo.trimmed(), record.envelope(), QString::number(answer.durum)});
        record.storeState(answer.durum, summary, false);
        return QStringList{"Durumu         : " + DocumentStateText(answer.durum),
                           "Gönderi Durumu : " + SendStateText(answer.gonderimDurumu),
                           "Yanıt Durumu   : " + AnswerStateText(answer.yanitDurumu),
                           "Açıklama       : " + answer.aciklama, "Cevap Özeti   : " + summary}
            .join("\r\n");
    } catch (const Error& error) {
        return "Hata : " + error.message();
    }
}

} // namespace kavrel
