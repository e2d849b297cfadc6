#pragma once

#include "service/protocol/log_on.h"
#include "service/protocol/message.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace kavrel::service {

/// A row of the client list: one a log-on, in log-on order.
struct ClientRow {
    QString host, address, user;
    QDateTime connected;
    int localPort = 0, remotePort = 0;
    int id = -1;     ///< the index of the connection with the row's remote port; -1 when it is gone
    QString login;   ///< the client's log-on name: its system user, "@" and its computer
    QString T = "1"; ///< "2" for a later row of the same host, address and user
    bool administrator = false;
};

/// What the console's operations reach beyond the client list.
struct ServiceHooks {
    std::function<QString(const QString& sessionKey)> settingsXml;
    std::function<void(const QString& xml, const QString& sessionKey)> takeSettings;
    std::function<QString()> restSessions;
    std::function<QString()> settingsFileText;
    std::function<QString()> logFile;
    std::function<QString()> adminInfo;
    std::function<void(const QString&)> setAdminInfo;
    std::function<void()> stop;
    std::function<void()> restart;
};

/// Limits that keep one peer from taking the service down.
struct ServerLimits {
    int connectionsPerAddress = 4; ///< of those that have not logged on yet
    int connections = 256;
    int logOnSeconds = 5;
    qsizetype longestMessage = 4 * 1024 * 1024;
    int loggedOnPerUser = 8;              ///< of a user who is no administrator
    int loggedOnPerAddress = 64;          ///< of users who are no administrators, from one address
    int keptForAdministrators = 8;        ///< places that only an administrator's log-on takes
    int idleSeconds = 30 * 60;            ///< a logged-on connection that says nothing for this long is ended
    int displaceAfterMilliseconds = 1000; ///< a log-on under way is not displaced sooner by its address's next one
};

/// The socket message server: the client registry, the answers to requests, the relay, and the console's
/// operations. Every client proves a user of the suite; only an active administrator runs console operations.
class MessageServer : public QObject {
public:
    MessageServer(ServiceHooks hooks, ServerLimits limits = {});
    ~MessageServer() override;

    /// Raises when the port cannot be opened, or for an address beyond this machine without a certificate.
    void listen(const QString& address, int port, const QString& certificate = {}, const QString& key = {});
    void setIdleSeconds(int seconds) { limits.idleSeconds = std::max(seconds, 1); }
    bool isListening() const;
    int port() const;
    void close();

    const std::vector<ClientRow>& clients() const { return rows; }

    // The operations, by their established names.
    void RefreshLabels();
    int FindConnectionByRemotePort(int port) const;
    QString RPortToUserName(int port) const;
    bool ResetConnection(int port);
    void ResetAllConnections();
    void SendAllUsersDown(const QString& act);
    void SendOneUserDown(int index, const QString& userName, const QString& act);
    /// The short list: host; user; connection index.
    QString BuildUserList() const;
    /// The full list of nine columns, after the watchdog.
    QString BuildServerUserList();
    void AnnounceUserList();
    /// Drops connections whose peer has gone, and the rows of connections that are gone.
    void ConnUpdateTimer();
    void setWatchdogInterval(int milliseconds);

private:
    struct Connection;

    void accept();
    bool makeRoomFor(const QHostAddress& newcomer);
    /// Why a log-on that proved its user finds no place; empty when it finds one.
    QString placeRefusedTo(const Connection& connection) const;
    int waitingFrom(const QHostAddress& address) const;
    Connection* longestWaitingFrom(const QHostAddress& address) const;
    void read(Connection& connection);
    void handle(Connection& connection, const QString& message);
    void logOn(Connection& connection, const QString& message);
    void answerChallenge(Connection& connection, const QString& message);
    void consoleOperation(Connection& connection, const QString& message);
    void send(Connection& connection, const MessageFields& fields, bool closingReturn = false);
    void drop(Connection& connection);
    Connection* connectionAt(int index) const;
    int indexOf(const Connection& connection) const;
    int rowOf(const Connection& connection) const;

    ServiceHooks hooks;
    ServerLimits limits;
    std::unique_ptr<QTcpServer> server;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<std::unique_ptr<Connection>> retired;
    std::vector<ClientRow> rows;
    QTimer* watchdog;
    bool InConnUpdateTimer = false;
};

} // namespace kavrel::service
