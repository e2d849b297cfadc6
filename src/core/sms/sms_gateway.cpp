#include "core/sms/sms_gateway.h"

#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QEventLoop>
#include <QXmlStreamReader>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <map>

namespace kavrel {
namespace {

/// A password stored under another key has to be typed again: until then it is sent empty.
QString deciphered(const QString& stored) {
    try {
        return LibDecryptString(stored);
    } catch (const Error&) {
        WriteLog("SMS : kayıtlı şifre çözülemedi; SMS Ayarları'nda yeniden girilmeli.");
        return {};
    }
}

/// The text of `Accounts/Account/currentLimit`, "Hata002" when one of them is missing, "Hata003 ..." when the reply is
/// no XML.
QString creditOf(const QString& reply) {
    QXmlStreamReader xml(reply);
    QStringList open;
    std::optional<QString> found;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement()) {
            if (!found && xml.name() == u"currentLimit" && open == QStringList{"Accounts", "Account"})
                found = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                open << xml.name().toString();
        } else if (xml.isEndElement()) {
            open.removeLast();
        }
    }
    if (xml.hasError())
        return "Hata003 " + xml.errorString();
    return found.value_or("Hata002");
}

} // namespace

SmsSettings SmsSettings::read() {
    TupQuery row("SELECT * FROM SMSSETTING");
    if (row.IsEmpty())
        return {};
    return {row["XMLPOSTURL"].AsString().trimmed(), row["USERCODE"].AsString(),         row["CANALCODE"].AsString(),
            row["ORIGINATOR"].AsString(),           deciphered(row["PASS"].AsString()), true};
}

QString smsGatewayEndpoint() {
    const QString host = IniReadString("SMS", "GatewayHost").trimmed();
    return host.isEmpty() ? QString() : "http://" + host + "/com.mobilus";
}

QString smsXmlText(const QString& text) {
    return QString(text).replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

QString smsCreditRequest(const SmsSettings& settings) {
    return "<MainReportRoot><UserName>" + smsXmlText(settings.account()) + "</UserName><PassWord>" +
           smsXmlText(settings.password) + "</PassWord><Action>4</Action></MainReportRoot>";
}

QString smsSendRequest(const SmsSettings& settings, const QString& number, const QString& text) {
    return "<MainmsgBody> <UserName>" + smsXmlText(settings.account()) + "</UserName> <PassWord>" +
           smsXmlText(settings.password) + "</PassWord> <Action>0</Action> <Mesgbody>" + smsXmlText(text) +
           "</Mesgbody> <Numbers>" + smsXmlText(number) + "</Numbers> <AccountId></AccountId> <Originator>" +
           smsXmlText(settings.originator) +
           "</Originator> <SDate></SDate> <MessageType>N</MessageType> <Encoding>0</Encoding> "
           "<RecipientType></RecipientType></MainmsgBody>";
}

QString smsBulkRequest(const SmsSettings& settings, const QStringList& numbers, const QStringList& texts) {
    QString document = "<MainmsgBody>  <Action>1</Action>  <UserName>" + smsXmlText(settings.account()) +
                       "</UserName>  <PassWord>" + smsXmlText(settings.password) + "</PassWord>  <Messages>";
    for (qsizetype i = 0; i < numbers.size(); ++i)
        document += "<Message><Mesgbody>" + smsXmlText(texts.value(i)) + "</Mesgbody><Number>" +
                    smsXmlText(numbers[i]) + "</Number></Message>";
    return document + "</Messages>  <Originator>" + smsXmlText(settings.originator) +
           "</Originator>  <SDate></SDate>  <EDate></EDate></MainmsgBody>";
}

QString smsReportRequest(const SmsSettings& settings, const QString& messageId) {
    return "<MainReportRoot><Action>3</Action><UserName>" + smsXmlText(settings.account()) + "</UserName><PassWord>" +
           smsXmlText(settings.password) + "</PassWord><MsgID>" + smsXmlText(QString(messageId).remove("ID:")) +
           "</MsgID></MainReportRoot>";
}

QString smsCommandReportRequest(const SmsSettings& settings, const QString& messageId) {
    return "<MainReportRoot><Command>3</Command><PlatformID>1</PlatformID><UserName>" + smsXmlText(settings.user) +
           "</UserName><ChannelCode>" + smsXmlText(settings.channel) + "</ChannelCode><PassWord>" +
           smsXmlText(settings.password) + "</PassWord><MsgID>" + smsXmlText(QString(messageId).remove("ID:")) +
           "</MsgID></MainReportRoot>";
}

namespace {

/// The reply, or nothing with the reason in `failure`.
std::optional<QString> exchange(const QString& url, const QByteArray& method, const QString& document,
                                QString& failure) {
    const QUrl address(url);
    if (address.scheme() != "http" && address.scheme() != "https") {
        failure = "ağ geçidinin adresi http ya da https ile başlamalı.";
        WriteLog("SMS : " + failure);
        return {};
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
    request.setTransferTimeout(60'000);
    QNetworkAccessManager network;
    QNetworkReply* reply = network.sendCustomRequest(request, method, document.toUtf8());
    QEventLoop waiting;
    QObject::connect(reply, &QNetworkReply::finished, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() == QNetworkReply::NoError)
        return QString::fromUtf8(reply->readAll());
    failure = reply->errorString();
    WriteLog("SMS : " + address.host() + ", " + failure);
    return {};
}

} // namespace

std::optional<QString> smsExchange(const QString& url, const QByteArray& method, const QString& document) {
    QString failure;
    return exchange(url, method, document, failure);
}

QString GetSmsCredit() {
    const SmsSettings settings = SmsSettings::read();
    const auto reply = smsExchange(settings.url, "POST", smsCreditRequest(settings));
    if (!reply)
        return "Hata004 ";
    return reply->contains("<Accounts>") ? creditOf(*reply) : *reply;
}

QString SendSms(const QString& number, const QString& text) {
    if (text.trimmed().isEmpty() || number.trimmed().isEmpty())
        return {};
    const SmsSettings settings = SmsSettings::read();
    return smsExchange(settings.url, "POST", smsSendRequest(settings, number, text)).value_or("");
}

QString SendServiceSms(const QString& number, const QString& text) {
    if (text.trimmed().isEmpty())
        return "Fail Msg is empty";
    if (number.trimmed().isEmpty())
        return "Fail GSM no";
    const SmsSettings settings = SmsSettings::read();
    QString failure;
    return exchange(settings.url, "POST", smsSendRequest(settings, number, text), failure)
        .value_or("Send Sms Fail : " + failure);
}

QString SendSmsBulk(const QStringList& numbers, const QStringList& texts) {
    const SmsSettings settings = SmsSettings::read();
    return smsExchange(settings.url, "POST", smsBulkRequest(settings, numbers, texts)).value_or("");
}

QString GetSmsReport(const QString& messageId) {
    const SmsSettings settings = SmsSettings::read();
    return smsExchange(settings.url, "GET", smsReportRequest(settings, messageId)).value_or("");
}

QString GetSmsCommandReport(const QString& messageId) {
    const SmsSettings settings = SmsSettings::read();
    return smsExchange(settings.url, "GET", smsCommandReportRequest(settings, messageId)).value_or("");
}

QString GetSmsErrorText(const QString& reply) {
    static const std::map<QString, QString> messages{
        {"01", "Hatalı kullanıcı adı – şifre – bayi kodu"},
        {"02", "Mesaj Gönderimi: Yetersiz kredi Geçersiz ID: Böyle bir mesaj (ID) kodu yok Raporlama: Paket "
               "işlenmemiş ya da Gateway tarafında beklemede"},
        {"03", "Tanımsız Action parametresi"},
        {"04", "Gelen XML yok"},
        {"05", "XML düğümü eksik ya da hatalı"},
        {"06", "Tanımsız Originator bilgisi"},
        {"07", "Mesaj kodu (ID) yok"},
        {"08", "Verilen tarihler arasında SMS gönderimi yok"},
        {"09", "Tarih alanları boş - hatalı"},
        {"10", "SMS gönderilemedi"},
        {"11", "Tanımlanamayan hata"},
        {"12", "Admin yetkisiyle ulaşılabilecek bir alana Admin   yetkisi olmayan biri ulaşmaya çalıştı."},
        {"13", "Rapor istenen kullanıcı yok"},
        {"20", "Yalnızca HTTP Post"},
        {"21", "Hatalı Geçersiz MessageType, C : Kampanya, Tanıtım N : Bildirim"},
        {"22", "Hatalı Alıcı Tipi (Recipient Type) B : Bireysel T : Tacir"},
        {"23", "Mesaj Metni Alanı boş bırakılamaz"},
        {"24", "Gönderim yapılacak GSM numaraları eklenmemiş."},
        {"25", "TR Gönderim yetkisi bulunmamakta."},
        {"26", "Geçersiz veya hatalı accountId bilgisi"},
        {"27", "Max MSGID Per Request, Max Value : 25"},
        {"28", "Max Date Range max 72 Hour"},
        {"29", "ptal Hatası    29:MissingMsgID = Msgid Boş veya hatalı   29:InvalidMsgId = Hatalı veya geçeris Msgid "
               "bilgisi   29:AlreadySend"},
    };
    const auto found = messages.find(reply.trimmed());
    return found == messages.end() ? QString() : found->second;
}

} // namespace kavrel
