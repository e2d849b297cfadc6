#include "platform/os/mail.h"

#include "platform/os/paths.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>
#include <QtEndian>

namespace kavrel {
namespace {

constexpr int connectMilliseconds = 30'000;
constexpr int stalledMilliseconds = 120'000;

QString digestOf(const QSslCertificate& certificate) {
    return QString::fromLatin1(QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toHex());
}

/// One conversation with the server, from the greeting to QUIT. Every refusal raises with the server's own answer.
class SmtpSession {
public:
    explicit SmtpSession(const MailServer& address) : server(address) {
        socket.setProxy(QNetworkProxy::NoProxy); // a proxy of the environment does not carry mail
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        if (!server.trustedCertificates.isEmpty()) {
            const QList<QSslCertificate> trusted = QSslCertificate::fromPath(nativePath(server.trustedCertificates));
            if (trusted.isEmpty())
                throw Error(QString("\"%1\" sertifika dosyası okunamadı.").arg(server.trustedCertificates));
            configuration.setCaCertificates(trusted);
        }
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket.setSslConfiguration(configuration);
        socket.setPeerVerifyName(server.host.trimmed());
        QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [this](const QList<QSslError>&) {
            if (server.acceptedCertificates.contains(digestOf(socket.peerCertificate())))
                socket.ignoreSslErrors();
        });
    }

    void open() {
        const bool proxied = server.proxy.kind != MailProxy::Kind::None;
        const QString host = proxied ? server.proxy.host.trimmed() : server.host.trimmed();
        if (server.host.trimmed().isEmpty() || server.host.contains(QRegularExpression(R"([\s\x00-\x1f])")))
            throw Error(QString("\"%1\" geçerli bir sunucu adı değil.").arg(server.host));
        if (proxied && host.isEmpty())
            throw Error("Güvenlik duvarının adresi yazılmamış.");
        socket.connectToHost(host, static_cast<quint16>(proxied ? server.proxy.port : server.port));
        if (!socket.waitForConnected(connectMilliseconds))
            throw Error(host + ": " + socket.errorString());
        if (server.proxy.kind == MailProxy::Kind::Socks4)
            socks4();
        else if (server.proxy.kind == MailProxy::Kind::Socks5)
            socks5();
        if (server.security == MailServer::Security::Tls)
            encrypt();
        expect(reply(), 220);
        greet();
        if (server.security == MailServer::Security::StartTls) {
            if (!server.helo && !extensions.contains("STARTTLS"))
                throw Error("Sunucu şifreli bağlantı sunmuyor; ileti gönderilmedi.");
            command("STARTTLS", 220);
            encrypt();
            greet();
        }
        if (!server.user.isEmpty())
            logOn();
    }

    void send(const QByteArray& from, const QByteArrayList& recipients, const QByteArray& message) {
        command("MAIL FROM:<" + from + '>', 250);
        for (const QByteArray& recipient : recipients)
            command("RCPT TO:<" + recipient + '>', 250);
        command("DATA", 354);
        QByteArray text = message;
        if (text.startsWith('.'))
            text.prepend('.');
        text.replace("\r\n.", "\r\n..");
        if (!text.endsWith("\r\n"))
            text += "\r\n";
        write(text + ".\r\n");
        expect(reply(), 250);
        write("QUIT\r\n");
        socket.waitForReadyRead(connectMilliseconds);
        socket.disconnectFromHost();
    }

private:
    void write(const QByteArray& bytes) {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0)
            if (socket.state() != QAbstractSocket::ConnectedState || !socket.waitForBytesWritten(stalledMilliseconds))
                throw Error(server.host + ": " + socket.errorString());
    }

    QByteArray read(qsizetype count) {
        while (socket.bytesAvailable() < count)
            if (!socket.waitForReadyRead(stalledMilliseconds))
                throw Error(server.host + ": " + socket.errorString());
        return socket.read(count);
    }

    /// The whole answer, its lines joined; its first three characters are the code.
    QByteArray reply() {
        QByteArray answer;
        for (;;) {
            while (!socket.canReadLine())
                if (!socket.waitForReadyRead(stalledMilliseconds))
                    throw Error(server.host + ": " + socket.errorString());
            const QByteArray line = socket.readLine().trimmed();
            answer += (answer.isEmpty() ? "" : "\n") + line;
            if (line.size() < 4 || line[3] != '-')
                return answer;
        }
    }

    static int codeOf(const QByteArray& answer) { return answer.left(3).toInt(); }

    static void expect(const QByteArray& answer, int code) {
        if (codeOf(answer) != code && !(code == 250 && codeOf(answer) == 251))
            throw Error(QString::fromUtf8(answer.split('\n').back()));
    }

    QByteArray command(const QByteArray& line, int code) {
        write(line + "\r\n");
        QByteArray answer = reply();
        expect(answer, code);
        return answer;
    }

    /// EHLO learns the server's extensions; a server that refuses it, or a setting that forbids it, gets HELO.
    void greet() {
        QByteArray name = QUrl::toAce(QHostInfo::localHostName());
        if (name.isEmpty() || name.contains(' '))
            name = "localhost";
        extensions.clear();
        if (!server.helo) {
            write("EHLO " + name + "\r\n");
            const QByteArray answer = reply();
            if (codeOf(answer) == 250) {
                for (const QByteArray& line : answer.split('\n').mid(1))
                    extensions << QString::fromLatin1(line.mid(4)).toUpper();
                return;
            }
        }
        command("HELO " + name, 250);
    }

    void encrypt() {
        socket.startClientEncryption();
        if (socket.waitForEncrypted(connectMilliseconds))
            return;
        const QList<QSslError> errors = socket.sslHandshakeErrors();
        if (errors.isEmpty())
            throw Error(server.host + ": " + socket.errorString());
        QStringList status;
        for (const QSslError& error : errors)
            status << error.errorString();
        status.removeDuplicates();
        throw UnverifiedCertificate(status.join(", "), digestOf(socket.peerCertificate()));
    }

    void logOn() {
        const QByteArray user = server.user.toUtf8(), password = server.password.toUtf8();
        QStringList offered;
        for (const QString& extension : std::as_const(extensions))
            if (extension.startsWith("AUTH ") || extension.startsWith("AUTH="))
                offered << extension.mid(5).split(u' ', Qt::SkipEmptyParts);
        if (!offered.contains("PLAIN") && offered.contains("LOGIN")) {
            command("AUTH LOGIN", 334);
            command(user.toBase64(), 334);
            command(password.toBase64(), 235);
            return;
        }
        command("AUTH PLAIN", 334);
        command(('\0' + user + '\0' + password).toBase64(), 235);
    }

    /// SOCKS 4a: the proxy resolves the server's name.
    void socks4() {
        QByteArray request("\x04\x01", 2);
        request += portBytes();
        request += QByteArray("\x00\x00\x00\x01", 4) + server.proxy.user.toUtf8() + '\0' +
                   QUrl::toAce(server.host.trimmed()) + '\0';
        write(request);
        const QByteArray answer = read(8);
        if (answer[1] != '\x5a')
            throw Error(QString("Güvenlik duvarı bağlantıyı geri çevirdi (SOCKS4 %1).").arg(uchar(answer[1])));
    }

    void socks5() {
        const bool withPassword = !server.proxy.user.isEmpty();
        write(withPassword ? QByteArray("\x05\x02\x00\x02", 4) : QByteArray("\x05\x01\x00", 3));
        const QByteArray method = read(2);
        if (method[1] == '\x02') {
            const QByteArray user = server.proxy.user.toUtf8().left(255),
                             password = server.proxy.password.toUtf8().left(255);
            write('\x01' + QByteArray(1, char(user.size())) + user + QByteArray(1, char(password.size())) + password);
            if (read(2)[1] != '\0')
                throw Error("Güvenlik duvarı kullanıcıyı ya da parolayı kabul etmedi.");
        } else if (method[1] != '\0') {
            throw Error("Güvenlik duvarı bu bağlantı biçimlerinden birini kabul etmedi.");
        }
        const QByteArray host = QUrl::toAce(server.host.trimmed()).left(255);
        write(QByteArray("\x05\x01\x00\x03", 4) + char(host.size()) + host + portBytes());
        const QByteArray answer = read(4);
        if (answer[1] != '\0')
            throw Error(QString("Güvenlik duvarı bağlantıyı geri çevirdi (SOCKS5 %1).").arg(uchar(answer[1])));
        const int length = answer[3] == '\x01' ? 4 : answer[3] == '\x04' ? 16 : uchar(read(1)[0]);
        read(length + 2);
    }

    QByteArray portBytes() const {
        const quint16 port = qToBigEndian(static_cast<quint16>(server.port));
        return {reinterpret_cast<const char*>(&port), 2};
    }

    const MailServer& server;
    QSslSocket socket;
    QStringList extensions;
};

QByteArrayList recipientsOf(const Mail& mail) {
    QByteArrayList list;
    for (const auto* group : {&mail.to, &mail.cc, &mail.bcc}) {
        for (const MailAddress& recipient : *group) {
            parseMailAddresses(recipient.address); // raises for one that could speak to the server itself
            list << recipient.address.toLatin1();
        }
    }
    return list;
}

} // namespace

void sendMail(const Mail& mail, const MailServer& server) {
    if (mail.to.empty() && mail.cc.empty() && mail.bcc.empty())
        throw Error("Epostanın alıcısı yok.");
    const QByteArray message = composeMail(mail);
    const QByteArrayList recipients = recipientsOf(mail);
    SmtpSession session(server);
    session.open();
    session.send(mail.from.address.toLatin1(), recipients, message);
}

} // namespace kavrel
