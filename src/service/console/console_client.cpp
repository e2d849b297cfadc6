#include "service/console/console_client.h"

#include "core/log/log.h"
#include "core/session/workstation.h"
#include "service/protocol/log_on.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSslConfiguration>

namespace kavrel::service {

QString consoleLoginName() { return GetWindowsUserName() + "@" + QHostInfo::localHostName(); }

ConsoleClient::ConsoleClient() {
    connect(&socket, &QTcpSocket::connected, this, [this] {
        if (socket.mode() == QSslSocket::UnencryptedMode)
            logOn();
    });
    // Under TLS the log-on waits for the handshake: nothing goes before the service has proved itself.
    connect(&socket, &QSslSocket::encrypted, this, [this] { logOn(); });
    connect(&socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // The certificate that the settings name is trusted as it stands, whatever name or authority it carries.
        if (!trusted.isEmpty() && trusted.contains(socket.peerCertificate()))
            return socket.ignoreSslErrors();
        if (onError)
            onError("Hizmetin sertifikası doğrulanamadı: " +
                    (errors.isEmpty() ? QString() : errors.first().errorString()));
    });
    connect(&socket, &QTcpSocket::readyRead, this, [this] { received(); });
    connect(&socket, &QTcpSocket::disconnected, this, [this] {
        loggedOn = false;
        key.clear();
        if (onDisconnected)
            onDisconnected();
    });
    connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError code) {
        if (onError && code != QAbstractSocket::RemoteHostClosedError)
            onError("Socket ErrorCode :" + QString::number(int(code)) + " Soket:" + socket.peerName() + " " +
                    socket.errorString());
    });
}

ConsoleClient::~ConsoleClient() {
    // Whoever listens may be gone already; a socket closing now tells no one.
    socket.disconnect(this);
    socket.abort();
}

void ConsoleClient::open(const QString& host, int port, const QString& code, const QString& typed,
                         const QString& certificate) {
    userCode = code;
    password = typed;
    loggedOn = false;
    socket.abort();
    reader = MessageReader(64 * 1024 * 1024);
    trusted = certificate.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(certificate, QSsl::Pem);
    const bool here = QHostAddress(host).isLoopback() || host.compare("localhost", Qt::CaseInsensitive) == 0;
    if (certificate.isEmpty() && here)
        return socket.connectToHost(host, quint16(port));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(trusted);
    socket.setSslConfiguration(configuration);
    socket.connectToHostEncrypted(host, quint16(port));
}

void ConsoleClient::logOn() {
    socket.write(encodeMessage({{"req", "C"}, {"usr", userCode}, {"sysusr", consoleLoginName()}}));
}

void ConsoleClient::close() {
    socket.disconnectFromHost();
    password.clear();
}

void ConsoleClient::operation(const QString& name, const QString& argument, const QString& index) {
    MessageFields fields{{"cmd", "zelvoconfig"}, {"smsg", name}};
    if (!argument.isEmpty())
        fields.push_back({"pwd", argument});
    if (!index.isEmpty())
        fields.push_back({"susri", index});
    socket.write(encodeMessage(fields));
}

void ConsoleClient::received() {
    const QByteArray bytes = socket.readAll();
    WriteLog("... ALL STRING IS (Len=" + QString::number(bytes.size()) + ")\nReceived data hidden\n... END of STRING");
    if (!reader.add(bytes)) {
        socket.abort();
        return;
    }
    QString message;
    while (reader.next(message))
        handle(message);
}

void ConsoleClient::handle(const QString& message) {
    if (GetFieldProtocol(message) != ProtocolVersion)
        return;
    const QString req = GetFieldReq(message);
    if (req == "auth" && !loggedOn) {
        try {
            const Proof proof = answerChallenge(Challenge::fromText(GetFieldSmsg(message)), password);
            key = proof.sessionKey;
            socket.write(encodeMessage({{"req", "auth"}, {"usr", userCode}, {"pwd", proof.answer}}));
        } catch (const std::exception& error) {
            if (onRefused)
                onRefused(QString::fromUtf8(error.what()));
            socket.abort();
        }
        return;
    }
    if (req == "refused") {
        if (!loggedOn) {
            password.clear();
            if (onRefused)
                onRefused(GetFieldSmsg(message));
            return;
        }
    }
    const QString cmd = GetFieldCmd(message);
    if (!loggedOn && (cmd == "L" || cmd == "LC")) {
        loggedOn = true;
        password.clear();
        if (onLoggedOn)
            onLoggedOn();
        return;
    }
    if (onReply)
        onReply(message);
}

} // namespace kavrel::service
