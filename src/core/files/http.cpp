#include "core/files/http.h"

#include "core/log/log.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"

#include <QEventLoop>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace kavrel {
namespace {

/// Nothing after a failure, which is logged. `answered`, when given, tells whether the server answered at all.
std::optional<QByteArray> fetch(const QString& address, const QString& fileToPost, int longestSilence,
                                bool* answered = nullptr) {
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

    if (answered)
        *answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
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

// A service that refuses a plain request, as most web services do, has answered all the same.
bool httpAnswers(const QString& address) {
    bool answered = false;
    return fetch(address, {}, 20'000, &answered).has_value() || answered;
}

} // namespace kavrel
