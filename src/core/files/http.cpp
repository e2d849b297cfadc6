#include "core/files/http.h"

#include "core/log/log.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"

#include <QEventLoop>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace kavrel {
namespace {

/// Nothing after a failure, which is logged.
std::optional<QByteArray> fetch(const QString& address, const QString& fileToPost, int longestSilence) {
    const QUrl url(address.trimmed());
    if (url.scheme() != "http" && url.scheme() != "https") {
        WriteLog("HttpGetText : adres http ya da https ile başlamalı.");
        return {};
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(longestSilence);
    if (!fileToPost.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");

    QNetworkAccessManager network;
    QNetworkReply* reply = fileToPost.isEmpty() ? network.get(request) : network.post(request, readFile(fileToPost));
    QEventLoop waiting;
    QObject::connect(reply, &QNetworkReply::finished, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);

    if (reply->error() == QNetworkReply::NoError)
        return reply->readAll();
    // The host alone: the rest of an address may hold a password.
    WriteLog("HttpGetText : " + url.host() + ", hata kodu " + QString::number(reply->error()));
    return {};
}

} // namespace

QString HttpGetText(const QString& address, const QString& fileToPost) {
    return decodeText(fetch(address, fileToPost, 30'000).value_or(""));
}

bool httpAnswers(const QString& address) { return fetch(address, {}, 20'000).has_value(); }

} // namespace kavrel
