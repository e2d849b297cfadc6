#include "stock/stock_card/web_stock.h"

#include "core/settings/settings.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QXmlStreamReader>

namespace kavrel {
namespace {

constexpr int timeoutMilliseconds = 5000;

using Arguments = std::vector<std::pair<QString, QString>>;
using Answer = QHash<QString, QString>;

/// By their names on the wire, in the order of the calls.
constexpr std::pair<const char*, QString TWebStockDef::*> facts[] = {
    {"name", &TWebStockDef::Name},
    {"unit", &TWebStockDef::unit_},
    {"buy_ratio", &TWebStockDef::buy_ratio},
    {"sell_ratio", &TWebStockDef::sell_ratio},
    {"group_code", &TWebStockDef::group_code},
    {"spec_code", &TWebStockDef::spec_code},
    {"buy_price", &TWebStockDef::buy_price},
    {"sell_price", &TWebStockDef::sell_price},
};

QString authCodeOf(const QString& barcode) {
    const QString key = IniReadString("WebStock", "Key", "kavrelapi");
    return QCryptographicHash::hash((barcode + key).toUtf8(), QCryptographicHash::Md5).toHex();
}

QByteArray envelopeOf(const QString& operation, const Arguments& arguments) {
    const QString soap = "http://schemas.xmlsoap.org/soap/envelope/";
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement(soap, "Envelope");
    xml.writeStartElement(soap, "Body");
    xml.writeStartElement("KavrelApi", operation);
    for (const auto& [name, value] : arguments)
        xml.writeTextElement(name, value);
    xml.writeEndDocument();
    return text;
}

/// The texts of the response's elements, by name; empty after any failure.
Answer call(const QString& operation, const Arguments& arguments) {
    if (!isWebStockConfigured())
        return {};
    QNetworkRequest request(QUrl(GetWebApiPath() + "index.php"));
    request.setTransferTimeout(timeoutMilliseconds);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
    request.setRawHeader("SOAPAction", "\"KavrelApi#" + operation.toUtf8() + '"');
    request.setRawHeader("Authorization",
                         "Basic " +
                             ("kavrel:" + IniReadString("WebStock", "Password", "quorbex7315")).toUtf8().toBase64());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkAccessManager network;
    QNetworkReply* reply = network.post(request, envelopeOf(operation, arguments));
    QEventLoop waiting;
    QObject::connect(reply, &QNetworkReply::finished, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);

    Answer answer;
    QXmlStreamReader xml(reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray());
    for (QString element; !xml.atEnd(); xml.readNext()) {
        if (xml.isStartElement())
            element = xml.name().toString();
        else if (xml.isCharacters() && !xml.isWhitespace())
            answer[element] += xml.text();
    }
    return xml.hasError() ? Answer() : answer;
}

int statusOf(const Answer& answer) { return answer.contains("return") ? answer["return"].toInt() : WebStockFailed; }

} // namespace

bool isWebStockConfigured() { return !IniReadString("Database", "Regapipath").isEmpty(); }

int WebStockGetir(const QString& BarcodeNo, TWebStockDef& webstock) {
    const Answer answer = call("getStock", {{"barcode", BarcodeNo}, {"auth_code", authCodeOf(BarcodeNo)}});
    webstock = {};
    for (const auto& [name, member] : facts)
        webstock.*member = answer.value(name);
    return statusOf(answer);
}

int WebStockGonder(const TWebStockDef& webstock) {
    Arguments arguments{{"barcode", webstock.barcode}};
    for (const auto& [name, member] : facts)
        arguments.emplace_back(name, webstock.*member);
    arguments.emplace_back("auth_code", authCodeOf(webstock.barcode));
    return statusOf(call("addStock", arguments));
}

} // namespace kavrel
