#include "tests/support/mail/smtp_server.h"

#include "platform/os/programs.h"

#include <QSslSocket>
#include <QTcpServer>
#include <future>

namespace kavrel {
namespace {

constexpr int pollMilliseconds = 20;

class Listener : public QTcpServer {
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        addPendingConnection(socket);
    }
};

/// Empty when the client has gone.
QByteArray readLine(QSslSocket& client) {
    while (!client.canReadLine())
        if (!client.waitForReadyRead())
            return {};
    return client.readLine();
}

void say(QSslSocket& client, const QByteArray& reply) {
    client.write(reply + "\r\n");
    client.waitForBytesWritten();
}

bool encrypt(QSslSocket& client) {
    client.startServerEncryption();
    return client.waitForEncrypted();
}

QString bracketed(const QByteArray& line) { return QString::fromUtf8(line).section(u'<', 1).section(u'>', 0, 0); }

} // namespace

SmtpServer::SmtpServer(MailServer::Security security) : security(security) {
    runProgram({"openssl",
                splitArguments("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=test "
                               "-addext subjectAltName=IP:127.0.0.1 -keyout key.pem -out certificate.pem"),
                folder.path()});
    std::promise<int> listening;
    std::future<int> chosenPort = listening.get_future();
    thread = std::thread([this, listening = std::move(listening)]() mutable {
        Listener listener;
        listener.listen(QHostAddress::LocalHost);
        listening.set_value(listener.serverPort());
        while (!stopping)
            if (listener.waitForNewConnection(pollMilliseconds))
                converse(*static_cast<QSslSocket*>(listener.nextPendingConnection()));
    });
    port = chosenPort.get();
}

SmtpServer::~SmtpServer() {
    stopping = true;
    thread.join();
}

MailServer SmtpServer::address() const {
    return {"127.0.0.1", port, security, "ben@firma.test", password, folder.filePath("certificate.pem")};
}

std::vector<SmtpServer::Delivery> SmtpServer::deliveries() const {
    const std::scoped_lock lock(guard);
    return received;
}

void SmtpServer::converse(QSslSocket& client) {
    client.setLocalCertificate(folder.filePath("certificate.pem"));
    client.setPrivateKey(folder.filePath("key.pem"), QSsl::Ec);
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (security == MailServer::Security::Tls && !encrypt(client))
        return;
    say(client, "220 ready");
    Delivery delivery;
    for (QByteArray line = readLine(client); !line.isEmpty(); line = readLine(client)) {
        say(client, answer(client, line, delivery));
        if (line.startsWith("STARTTLS") && !encrypt(client))
            return;
    }
}

QByteArray SmtpServer::answer(QSslSocket& client, const QByteArray& line, Delivery& delivery) {
    if (line.startsWith("EHLO") || line.startsWith("HELO"))
        delivery.greeting = QString::fromLatin1(line.left(4));
    if (line.startsWith("EHLO")) {
        const bool offersTls = security == MailServer::Security::StartTls && !client.isEncrypted();
        return offersTls ? "250-hello\r\n250 STARTTLS" : "250-hello\r\n250 AUTH PLAIN";
    }
    if (line.startsWith("STARTTLS"))
        return "220 go ahead";
    if (line.startsWith("AUTH")) {
        say(client, "334 ");
        const QByteArrayList parts = QByteArray::fromBase64(readLine(client)).split('\0');
        delivery.user = QString::fromUtf8(parts.value(1));
        return parts.value(2) == password ? "235 welcome" : "535 wrong password";
    }
    if (line.startsWith("MAIL"))
        delivery.from = bracketed(line);
    if (line.startsWith("RCPT")) {
        if (bracketed(line).startsWith("nobody"))
            return "550 no such mailbox";
        delivery.to << bracketed(line);
    }
    if (line.startsWith("DATA")) {
        say(client, "354 go ahead");
        for (QByteArray text = readLine(client); !text.isEmpty() && text != ".\r\n"; text = readLine(client))
            delivery.text += text;
        delivery.encrypted = client.isEncrypted();
        const std::scoped_lock lock(guard);
        received.push_back(delivery);
    }
    return line.startsWith("QUIT") ? "221 bye" : "250 ok";
}

} // namespace kavrel
