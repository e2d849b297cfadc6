#include "core/files/http.h"

#include "core/log/log.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"

#include <QEventLoop>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace kavrel {

QString HttpGetText(const QString& address, const QString& fileToPost) {
    constexpr int LongestSilence = 30'000;
    const QUrl url(address.trimmed());
    if (url.scheme() != "http" && url.scheme() != "https") {
        WriteLog("HttpGetText : adres http ya da https ile başlamalı.");
        return {};
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(LongestSilence);
    if (!fileToPost.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");

    QNetworkAccessManager network;
    QNetworkReply* reply = fileToPost.isEmpty() ? network.get(request) : network.post(request, readFile(fileToPost));
    QEventLoop waiting;
    QObject::connect(reply, &QNetworkReply::finished, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);

    if (reply->error() == QNetworkReply::NoError)
        return decodeText(reply->readAll());
    // The host alone: the rest of an address may hold a password.
    WriteLog("HttpGetText : " + url.host() + ", hata kodu " + QString::number(reply->error()));
    return {};
}

} // namespace kavrel
