#include "service/protocol/listener.h"

#include "platform/os/error.h"
#include "platform/os/files.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

namespace kavrel::service {
namespace {

class TlsServer final : public QTcpServer {
public:
    explicit TlsServer(QSslConfiguration configuration) : configuration(std::move(configuration)) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(configuration);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    QSslConfiguration configuration;
};

} // namespace

std::unique_ptr<QTcpServer> listenOn(const QString& address, int port, const QString& certificate, const QString& key) {
    const QHostAddress host(address.isEmpty() ? QString("127.0.0.1") : address);
    if (host.isNull())
        throw Error("Sunucu adresi okunamadı: " + address);
    std::unique_ptr<QTcpServer> server;
    if (!certificate.isEmpty() || !key.isEmpty()) {
        const QList<QSslCertificate> chain = QSslCertificate::fromData(readFile(certificate), QSsl::Pem);
        const QSslKey rsaKey(readFile(key), QSsl::Rsa, QSsl::Pem);
        const QSslKey ecKey(readFile(key), QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || (rsaKey.isNull() && ecKey.isNull()))
            throw Error("Sertifika ya da anahtarı okunamadı: " + certificate);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(chain);
        configuration.setPrivateKey(rsaKey.isNull() ? ecKey : rsaKey);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setProtocol(QSsl::SecureProtocols);
        server = std::make_unique<TlsServer>(configuration);
    } else if (!host.isLoopback()) {
        throw Error(address + " adresi için sertifika (CertificateFile, KeyFile) tanımlanmamış; sunucu yalnızca bu "
                              "makineden erişilebilir adreste şifresiz çalışır.");
    } else {
        server = std::make_unique<QTcpServer>();
    }
    if (!server->listen(host, quint16(port)))
        throw Error("Sunucu " + QString::number(port) + " kapısını açamadı: " + server->errorString());
    return server;
}

} // namespace kavrel::service
