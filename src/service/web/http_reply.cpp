#include "service/web/http_reply.h"

#include "platform/os/error.h"
#include "platform/os/files.h"

#include <QAbstractHttpServer>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QHttpServerRouterRule>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QThreadPool>

namespace kavrel::service {

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

/// Every path, whatever its method: the service's own code tells the routes apart.
class EveryPath : public QHttpServerRouterRule {
public:
    using QHttpServerRouterRule::QHttpServerRouterRule;

protected:
    bool matches(const QHttpServerRequest&, QRegularExpressionMatch*) const override { return true; }
};

} // namespace

void serveWith(QHttpServer& server, QThreadPool& pool, std::function<HttpReply(const HttpRequest&)> answer) {
    server.route<EveryPath>(
        "/", [&server, &pool, answer](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            const HttpRequest plain{.method = request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET",
                                    .path = request.url().path(),
                                    .headers = request.headers(),
                                    .body = request.body(),
                                    .peer = request.remoteAddress(),
                                    .query = request.url().query()};
            // The reply is written on the server's own thread, where its socket lives, and only while the client is
            // still there: the socket goes when the client does.
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            const QPointer<QTcpSocket> socket = held->socket();
            pool.start([&server, held, socket, plain, answer] {
                HttpReply reply;
                try {
                    reply = answer(plain);
                } catch (const std::exception& error) {
                    reply = {500, "text/plain; charset=utf-8", QByteArray(error.what())};
                } catch (...) {
                    reply = {500, "text/plain; charset=utf-8", QByteArray("İstek yanıtlanamadı.")};
                }
                QMetaObject::invokeMethod(
                    &server,
                    [held, socket, reply] {
                        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                            return;
                        held->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
                        held->writeHeader("Content-Type", reply.contentType);
                        held->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
                        for (const auto& [name, value] : reply.headers)
                            held->writeHeader(name, value);
                        held->writeBody(reply.body);
                    },
                    Qt::QueuedConnection);
            });
        });
}

void stopServing(QThreadPool& pool) {
    pool.clear();
    pool.waitForDone();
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
