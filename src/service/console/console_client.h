#pragma once

#include "service/protocol/message.h"

#include <QObject>
#include <QSslSocket>
#include <functional>

namespace kavrel::service {

/// The console's side of the socket protocol: it connects, logs on by answering the service's challenge, sends the
/// console's requests and hands each reply to `onReply`. No password leaves the machine.
class ConsoleClient : public QObject {
public:
    ConsoleClient();
    ~ConsoleClient() override;

    /// Starts connecting; the log-on follows by itself. `onLoggedOn` or `onRefused` tells how it went. The connection
    /// is under TLS when `certificate` names the service's certificate (a PEM file), which is then the one trusted, and
    /// always to another machine, whose certificate the system's authorities must then vouch for.
    void open(const QString& host, int port, const QString& userCode, const QString& password,
              const QString& certificate = {});
    void close();
    bool isLoggedOn() const { return loggedOn; }
    bool isConnected() const { return socket.state() == QAbstractSocket::ConnectedState; }
    /// The key under which the settings' secrets travel; empty before the log-on.
    const QString& sessionKey() const { return key; }

    /// A console operation: cmd "zelvoconfig", smsg = the operation, and pwd and susri where given.
    void operation(const QString& name, const QString& argument = {}, const QString& index = {});
    void sendRaw(const QByteArray& bytes) { socket.write(bytes); }

    std::function<void()> onLoggedOn;
    std::function<void(const QString& reason)> onRefused;
    std::function<void(const QString& message)> onReply; ///< every message after the log-on
    std::function<void()> onDisconnected;
    std::function<void(const QString& text)> onError;

private:
    void received();
    void handle(const QString& message);

    void logOn();

    QSslSocket socket;
    QList<QSslCertificate> trusted; ///< the service's own certificate, when the settings name one
    MessageReader reader{64 * 1024 * 1024};
    QString userCode, password, key;
    bool loggedOn = false;
};

/// "Windows user@computer", as the service lists the console.
QString consoleLoginName();

} // namespace kavrel::service
