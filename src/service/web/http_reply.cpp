#include "service/web/http_reply.h"

#include "platform/os/error.h"
#include "platform/os/files.h"

#include <QAbstractHttpServer>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslKey>

namespace kavrel::service {

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void serveWith(QHttpServer& server, std::function<HttpReply(const HttpRequest&)> answer) {
    server.setMissingHandler([answer](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        const HttpRequest plain{.method = request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET",
                                .path = request.url().path(),
                                .headers = request.headers(),
                                .body = request.body(),
                                .peer = request.remoteAddress(),
                                .query = request.url().query()};
        const HttpReply reply = answer(plain);
        QHttpServerResponse response(reply.contentType, reply.body, QHttpServerResponse::StatusCode(reply.status));
        for (const auto& [name, value] : reply.headers)
            response.setHeader(name, value);
        response.write(std::move(responder));
    });
}

void listenSecurely(QAbstractHttpServer& server, const QString& address, int port, const QString& certificate,
                    const QString& key) {
    const QHostAddress host(address.isEmpty() ? QString("127.0.0.1") : address);
    if (host.isNull())
        throw Error("Sunucu adresi okunamadı: " + address);
    if (!certificate.isEmpty() || !key.isEmpty()) {
        const QList<QSslCertificate> chain = QSslCertificate::fromData(readFile(certificate), QSsl::Pem);
        const QSslKey privateKey(readFile(key), QSsl::Rsa, QSsl::Pem);
        const QSslKey ecKey(readFile(key), QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || (privateKey.isNull() && ecKey.isNull()))
            throw Error("Sertifika ya da anahtarı okunamadı: " + certificate);
        server.sslSetup(chain.first(), privateKey.isNull() ? ecKey : privateKey);
    } else if (!host.isLoopback()) {
        throw Error(address + " adresi için sertifika (CertificateFile, KeyFile) tanımlanmamış; sunucu yalnızca bu "
                              "makineden erişilebilir adreste şifresiz çalışır.");
    }
    if (server.listen(host, quint16(port)) == 0)
        throw Error("Sunucu " + QString::number(port) + " kapısını açamadı.");
}

} // namespace kavrel::service
