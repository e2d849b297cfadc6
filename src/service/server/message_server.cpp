#include "service/server/message_server.h"

#include "core/log/log.h"
#include "core/session/passwords.h"
#include "core/text/text.h"
#include "platform/data/database.h"
#include "service/protocol/listener.h"
#include "service/server/service_log.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kavrel::service {
namespace {

const QString Refused = "Kullanıcı adı veya şifre hatalı.";

enum class Stage { Fresh, Challenged, LoggedOn };

/// A user of the suite who may log on: active, no role, with a password. Anyone else gets a challenge that no
/// answer meets.
struct StoredUser {
    QString hash;
    bool administrator = false;
};

StoredUser storedUser(const QString& code) {
    try {
        const sql::Result user = db().select(R"(
            SELECT USERID, USERCODE, PASS, ADMIN, CODE FROM AUTUSERS
            WHERE USERCODE IN (:CODE, :CAPITALS) AND ISNULL(ROLES, 0) = 0 AND ISNULL(STATUS, 0) <> 3
            ORDER BY CASE WHEN USERCODE = :CODE THEN 0 ELSE 1 END)",
                                             code, code.toUpper());
        if (user.rows.empty())
            return {};
        const Values& row = user.rows.front();
        const QString before = row[2].toString();
        QString stored = before;
        // A password that an administrator typed into the table in the clear, or an earlier plain hash, gets its
        // stored key first, as at any log-on.
        if (!row[4].toBool() && !stored.isEmpty() && !isPasswordHash(stored))
            stored = hashUserPassword(stored);
        stored = userPasswordKeyOf(stored);
        if (stored != before)
            db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1 WHERE USERID = :ID", stored, row[0].toInt());
        return {stored, row[3].toBool() || row[1].toString().toUpper() == "ADMIN"};
    } catch (const std::exception& error) {
        logFailure("ExSrvUsr001 : ", error);
        return {};
    }
}

} // namespace

struct MessageServer::Connection {
    QTcpSocket* socket;
    MessageReader reader;
    Stage stage = Stage::Fresh;
    QString user, login;
    bool administrator = false;
    bool oldStyleAnswer = false; ///< the log-on asked for "LC" and a closing carriage return
    std::unique_ptr<LogOnAttempt> attempt;
    QString sessionKey;
    int remotePort = 0;
    QTimer deadline; ///< for its log-on, and once logged on for its silence
    QElapsedTimer since;
    bool dropped = false;

    Connection(QTcpSocket* socket, qsizetype longest) : socket(socket), reader(longest) {}
};

MessageServer::MessageServer(ServiceHooks hooks, ServerLimits limits)
    : hooks(std::move(hooks)), limits(limits), watchdog(new QTimer(this)) {
    connect(watchdog, &QTimer::timeout, this, [this] { ConnUpdateTimer(); });
    watchdog->start(300'000);
}

MessageServer::~MessageServer() { ResetAllConnections(); }

void MessageServer::listen(const QString& address, int port, const QString& certificate, const QString& key) {
    try {
        server = listenOn(address, port, certificate, key);
    } catch (const Error& error) {
        server.reset();
        throw Error("Sunucu Socket Başlatılamadı :\n" + error.message());
    }
    server->setMaxPendingConnections(limits.connections);
    connect(server.get(), &QTcpServer::newConnection, this, [this] { accept(); });
    logKind("INFO", "Sunucu Socket Başlatıldı Port=" + QString::number(server->serverPort()));
}

bool MessageServer::isListening() const { return server && server->isListening(); }

int MessageServer::port() const { return server ? server->serverPort() : 0; }

void MessageServer::close() {
    if (server)
        server->close();
}

void MessageServer::setWatchdogInterval(int milliseconds) { watchdog->start(std::max(milliseconds, 1000)); }

void MessageServer::accept() {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        // A peer may wait for its log-on on only a few connections. One more displaces the one of them that has waited
        // longest, once that has had a moment to finish, so that connections held open from an address keep no
        // rightful log-on from it out; sooner, the newcomer is refused.
        bool tooMany = waitingFrom(peer) >= limits.connectionsPerAddress;
        if (tooMany) {
            if (Connection* oldest = longestWaitingFrom(peer);
                oldest && oldest->since.elapsed() >= limits.displaceAfterMilliseconds) {
                logKind("SOCKET", "oturum açmayan bağlantı kapatıldı, yeni bağlantıya yer açıldı :" + peer.toString());
                drop(*oldest);
                tooMany = false;
            }
        }
        if (tooMany || (int(connections.size()) >= limits.connections && !makeRoomFor(peer))) {
            logKind("SOCKET", "istemci bağlantısı reddedildi, çok fazla bağlantı :" + peer.toString());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_unique<Connection>(socket, limits.longestMessage);
        connection->remotePort = socket->peerPort();
        Connection* raw = connection.get();
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { read(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] {
            logKind("SOCKET", "istemci bağlantı kesildi :" + raw->socket->peerAddress().toString() + " [" +
                                  QString::number(raw->remotePort) + "]");
            drop(*raw);
        });
        // Whoever has not logged on in time is not waited for.
        raw->deadline.setSingleShot(true);
        connect(&raw->deadline, &QTimer::timeout, this, [this, raw] {
            if (raw->stage != Stage::LoggedOn) {
                logKind("SOCKET", "oturum açmayan istemci kapatıldı :" + raw->socket->peerAddress().toString());
                return drop(*raw);
            }
            // A logged-on client that has gone quiet for long holds a place that others may need.
            logKind("SOCKET", "uzun süre sessiz kalan istemci kapatıldı : " + raw->user + " " +
                                  raw->socket->peerAddress().toString());
            if (!ResetConnection(raw->remotePort))
                drop(*raw);
        });
        raw->deadline.start(limits.logOnSeconds * 1000);
        raw->since.start();
        connections.push_back(std::move(connection));
        logKind("SOCKET",
                "istemci bağlantı sağlandı :" + peer.toString() + " [" + QString::number(raw->remotePort) + "]");
    }
}

MessageServer::Connection* MessageServer::longestWaitingFrom(const QHostAddress& address) const {
    Connection* oldest = nullptr;
    for (const auto& connection : connections)
        if (connection->stage != Stage::LoggedOn && connection->socket->peerAddress() == address &&
            (!oldest || connection->since.elapsed() > oldest->since.elapsed()))
            oldest = connection.get();
    return oldest;
}

int MessageServer::waitingFrom(const QHostAddress& address) const {
    return int(std::count_if(connections.begin(), connections.end(), [&](const auto& connection) {
        return connection->stage != Stage::LoggedOn && connection->socket->peerAddress() == address;
    }));
}

/// When every place is taken, the peer that waits for its log-on on the most connections gives up the one that it
/// opened first, as long as it waits on more than the newcomer does: many peers that never log on keep no one out.
bool MessageServer::makeRoomFor(const QHostAddress& newcomer) {
    Connection* oldest = nullptr;
    int most = waitingFrom(newcomer);
    for (const auto& connection : connections) {
        if (connection->stage == Stage::LoggedOn)
            continue;
        const int waiting = waitingFrom(connection->socket->peerAddress());
        if (waiting > most) {
            most = waiting;
            oldest = connection.get();
        }
    }
    if (!oldest)
        return false;
    logKind("SOCKET",
            "oturum açmayan bağlantı kapatıldı, çok fazla bağlantı :" + oldest->socket->peerAddress().toString());
    drop(*oldest);
    return true;
}

void MessageServer::read(Connection& connection) {
    if (connection.stage == Stage::LoggedOn)
        connection.deadline.start(limits.idleSeconds * 1000);
    if (!connection.reader.add(connection.socket->readAll())) {
        logKind("HATA", "Çok uzun ileti, bağlantı kapatıldı :" + connection.socket->peerAddress().toString());
        return drop(connection);
    }
    QString message;
    // The handling of one message may end the connection.
    while (!connection.dropped && connection.reader.next(message)) {
        try {
            handle(connection, message);
        } catch (const std::exception& error) {
            logFailure(" -ServerSocket1ClientRead 001 - ", error);
        }
    }
    if (!connection.dropped && connection.reader.discardedBytes()) {
        logKind("HATA", "Tanınmayan ileti, bağlantı kapatıldı :" + connection.socket->peerAddress().toString());
        drop(connection);
    }
}

void MessageServer::handle(Connection& connection, const QString& message) {
    if (GetFieldProtocol(message) != ProtocolVersion) {
        logKind("HATA", "Tanınmayan ileti, bağlantı kapatıldı :" + connection.socket->peerAddress().toString());
        return drop(connection);
    }
    const QString req = GetFieldReq(message);
    if (connection.stage != Stage::LoggedOn) {
        if (req == "C" && connection.stage == Stage::Fresh)
            return logOn(connection, message);
        if (req == "auth" && connection.stage == Stage::Challenged)
            return answerChallenge(connection, message);
        // Nothing is answered before a log-on: the connection ends.
        send(connection, {{"req", "refused"}, {"smsg", "Önce oturum açınız."}});
        return drop(connection);
    }

    if (req == "D") {
        const int row = rowOf(connection);
        if (row >= 0)
            rows.erase(rows.begin() + row);
        drop(connection);
        RefreshLabels();
        return AnnounceUserList();
    }
    if (req == "gtusrs")
        send(connection, {{"req", "gtusrs"}, {"ausrs", BuildUserList()}});

    const QString cmd = GetFieldCmd(message);
    if (cmd == "sendmsg") {
        const QString target = GetFieldSusri(message);
        bool isIndex = false;
        const int index = target.toInt(&isIndex);
        if (Connection* receiver = isIndex ? connectionAt(index) : nullptr)
            send(*receiver, {{"susr", connection.user}, {"susri", target}, {"smsg", GetFieldSmsg(message)}});
    } else if (cmd == "X") {
        logKind("INFO", "Alert Değişikliği olduğunda Timerler Yenilendi." +
                            QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss"));
    } else if (cmd == "zelvoconfig") {
        if (!connection.administrator) {
            logKind("SOCKET", connection.user + " yönetici değil, " + GetFieldSmsg(message) + " reddedildi.");
            return send(connection, {{"req", "refused"}, {"smsg", "Bu işlem için yönetici olmalısınız."}});
        }
        consoleOperation(connection, message);
    }
}

void MessageServer::logOn(Connection& connection, const QString& message) {
    connection.user = GetFieldUsr(message);
    connection.login = fieldValue(message, "sysusr");
    connection.oldStyleAnswer = GetFieldCmd(message) == "dorvcev1";
    const StoredUser user = storedUser(connection.user);
    connection.administrator = user.administrator;
    connection.attempt = std::make_unique<LogOnAttempt>(connection.user, user.hash);
    connection.stage = Stage::Challenged;
    send(connection, {{"req", "auth"}, {"usr", connection.user}, {"smsg", connection.attempt->challenge().toText()}});
}

void MessageServer::answerChallenge(Connection& connection, const QString& message) {
    if (!connection.attempt->accepts(GetFieldPwd(message))) {
        logKind("SOCKET",
                "oturum açma reddedildi : " + connection.user + " " + connection.socket->peerAddress().toString());
        send(connection, {{"req", "refused"}, {"smsg", Refused}});
        return drop(connection);
    }
    if (const QString refusal = placeRefusedTo(connection); !refusal.isEmpty()) {
        logKind("SOCKET", "oturum açma reddedildi, " + refusal + " : " + connection.user + " " +
                              connection.socket->peerAddress().toString());
        send(connection, {{"req", "refused"}, {"smsg", refusal}});
        return drop(connection);
    }
    connection.sessionKey = connection.attempt->sessionKey();
    connection.attempt.reset();
    connection.stage = Stage::LoggedOn;
    connection.deadline.start(limits.idleSeconds * 1000);

    RefreshLabels();
    QTcpSocket& socket = *connection.socket;
    rows.push_back({.host = socket.peerName().isEmpty() ? socket.peerAddress().toString() : socket.peerName(),
                    .address = socket.peerAddress().toString(),
                    .user = connection.user,
                    .connected = QDateTime::currentDateTime(),
                    .localPort = socket.localPort(),
                    .remotePort = connection.remotePort,
                    .login = connection.login,
                    .administrator = connection.administrator});
    RefreshLabels();
    send(connection,
         {{"cmd", connection.oldStyleAnswer ? "LC" : "L"}, {"usr", connection.user}, {"ausrs", BuildUserList()}},
         connection.oldStyleAnswer);
    AnnounceUserList();
}

QString MessageServer::placeRefusedTo(const Connection& connection) const {
    // An administrator always finds a place: the others leave some, and only the total bounds the administrators.
    if (connection.administrator)
        return {};
    int ofUser = 0, fromAddress = 0, others = 0;
    const QHostAddress address = connection.socket->peerAddress();
    for (const auto& other : connections) {
        if (other.get() == &connection || other->stage != Stage::LoggedOn || other->administrator)
            continue;
        ++others;
        ofUser += other->user.compare(connection.user, Qt::CaseInsensitive) == 0;
        fromAddress += other->socket->peerAddress() == address;
    }
    if (ofUser >= limits.loggedOnPerUser)
        return QString("bu kullanıcı en çok %1 bağlantıyla oturum açabilir.").arg(limits.loggedOnPerUser);
    if (fromAddress >= limits.loggedOnPerAddress)
        return QString("bu adresten en çok %1 bağlantıyla oturum açılabilir.").arg(limits.loggedOnPerAddress);
    if (others >= limits.connections - limits.keptForAdministrators)
        return "hizmetin bağlantı yerleri dolu, kalanlar yöneticiler için ayrılmıştır.";
    return {};
}

void MessageServer::consoleOperation(Connection& connection, const QString& message) {
    const QString operation = GetFieldSmsg(message);
    const QString argument = GetFieldPwd(message);
    if (operation == "GetZelvoUsers") {
        send(connection, {{"req", "gtusrs"}, {"ausrs", BuildServerUserList()}});
    } else if (operation == "GetServerSettings") {
        QString xml;
        try {
            xml = hooks.settingsXml(connection.sessionKey);
        } catch (const std::exception& error) {
            logFailure(" GetServerSettings Ex20.0:", error);
        }
        send(connection, {{"req", "serversettings"}, {"smsg", xml}});
    } else if (operation == "SetServerSettings") {
        hooks.takeSettings(argument, connection.sessionKey);
    } else if (operation == "GetRestList") {
        send(connection, {{"req", "mobilelist"}, {"smsg", hooks.restSessions()}});
    } else if (operation == "GetSystemIni") {
        send(connection, {{"req", "systemini"}, {"smsg", hooks.settingsFileText()}});
    } else if (operation == "GetSysLog") {
        send(connection, {{"req", "getsyslog"}, {"smsg", hooks.logFile()}});
    } else if (operation == "GetAdminInfo") {
        send(connection, {{"req", "adminpwd"}, {"smsg", hooks.adminInfo()}});
    } else if (operation == "SetAdminInfo") {
        if (!argument.isEmpty())
            hooks.setAdminInfo(argument);
    } else if (operation == "SendUserMsg") {
        bool isIndex = false;
        const int index = GetFieldSusri(message).toInt(&isIndex);
        if (Connection* receiver = isIndex && index >= 0 ? connectionAt(index) : nullptr)
            // The sender is the one who logged on, whatever the message names.
            send(*receiver, {{"susr", connection.user}, {"susri", QString::number(index)}, {"smsg", argument}});
    } else if (operation == "Disconnect") {
        if (argument == "All")
            ResetAllConnections();
        else if (std::any_of(rows.begin(), rows.end(),
                             [&](const ClientRow& row) { return QString::number(row.remotePort) == argument; }))
            ResetConnection(argument.toInt());
    } else if (operation == "ShutDown" || operation == "Logout" || operation == "Restart") {
        const QString act = operation == "ShutDown" ? "shtdwn" : operation == "Logout" ? "ssdwn" : "rstr";
        if (argument == "All") {
            SendAllUsersDown(act);
        } else if (!argument.isEmpty()) {
            const int index = FindConnectionByRemotePort(argument.toInt());
            if (index >= 0) {
                SendOneUserDown(index, RPortToUserName(argument.toInt()), act);
                ResetConnection(argument.toInt());
            }
        }
    } else if (operation == "ServerStop") {
        logKind("SERVICE", "TfrmServer.FRestServerStop");
        logKind("SERVICE", "TfrmServer.ServerStopService");
        hooks.stop();
    } else if (operation == "ServerRestart") {
        logKind("SERVICE", "TfrmServer.ServerRestartService");
        hooks.restart();
    }
}

void MessageServer::send(Connection& connection, const MessageFields& fields, bool closingReturn) {
    QByteArray bytes = encodeMessage(fields);
    if (closingReturn)
        bytes += '\r';
    if (connection.socket->state() == QAbstractSocket::ConnectedState)
        connection.socket->write(bytes);
}

void MessageServer::drop(Connection& connection) {
    const auto found = std::find_if(connections.begin(), connections.end(),
                                    [&](const auto& candidate) { return candidate.get() == &connection; });
    if (found == connections.end())
        return;
    std::unique_ptr<Connection> owned = std::move(*found);
    connections.erase(found);
    owned->dropped = true;
    owned->deadline.stop();
    QTcpSocket* socket = owned->socket;
    socket->disconnect(this);
    socket->flush();
    socket->disconnectFromHost();
    socket->deleteLater();
    // Whoever is handling one of its messages still holds it.
    retired.push_back(std::move(owned));
    QTimer::singleShot(0, this, [this] { retired.clear(); });
    RefreshLabels();
}

MessageServer::Connection* MessageServer::connectionAt(int index) const {
    return index >= 0 && index < int(connections.size()) ? connections[index].get() : nullptr;
}

int MessageServer::indexOf(const Connection& connection) const {
    for (size_t i = 0; i < connections.size(); ++i)
        if (connections[i].get() == &connection)
            return int(i);
    return -1;
}

int MessageServer::rowOf(const Connection& connection) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].remotePort == connection.remotePort &&
            rows[i].address == connection.socket->peerAddress().toString())
            return int(i);
    return -1;
}

void MessageServer::RefreshLabels() {
    for (ClientRow& row : rows) {
        row.T = "1";
        row.id = FindConnectionByRemotePort(row.remotePort);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t later = i + 1; later < rows.size(); ++later)
            if (rows[later].host + rows[later].address + rows[later].user ==
                rows[i].host + rows[i].address + rows[i].user)
                rows[later].T = "2";
}

int MessageServer::FindConnectionByRemotePort(int port) const {
    for (size_t i = 0; i < connections.size(); ++i)
        if (connections[i]->remotePort == port)
            return int(i);
    return -1;
}

QString MessageServer::RPortToUserName(int port) const {
    const int index = FindConnectionByRemotePort(port);
    for (const ClientRow& row : rows)
        if (row.remotePort == port && index >= 0)
            return row.user;
    return {};
}

bool MessageServer::ResetConnection(int port) {
    const int index = FindConnectionByRemotePort(port);
    if (index < 0)
        return false;
    Connection& connection = *connections[index];
    send(connection, {{"cmd", "R"}, {"usr", RPortToUserName(port)}});
    drop(connection);
    return true;
}

void MessageServer::ResetAllConnections() {
    while (!connections.empty())
        if (!ResetConnection(connections.front()->remotePort))
            drop(*connections.front());
}

void MessageServer::SendAllUsersDown(const QString& act) {
    while (!connections.empty()) {
        Connection& first = *connections.front();
        send(first, {{"cmd", act}});
        if (!ResetConnection(first.remotePort))
            drop(first);
    }
}

void MessageServer::SendOneUserDown(int index, const QString& userName, const QString& act) {
    if (Connection* connection = connectionAt(index))
        send(*connection, {{"cmd", act}, {"usr", userName}});
}

QString MessageServer::BuildUserList() const {
    QStringList list;
    for (const ClientRow& row : rows)
        list << row.host + ";" + row.user + ";" + QString::number(FindConnectionByRemotePort(row.remotePort));
    return list.join('\\');
}

QString MessageServer::BuildServerUserList() {
    ConnUpdateTimer();
    QStringList list;
    for (const ClientRow& row : rows)
        list << QStringList{row.host,
                            row.address,
                            row.user,
                            row.connected.toString("dd.MM.yyyy hh:mm:ss"),
                            QString::number(row.localPort),
                            QString::number(row.remotePort),
                            QString::number(row.id),
                            row.login,
                            row.T}
                    .join(';');
    return list.join('\\');
}

void MessageServer::AnnounceUserList() {
    const QString list = BuildUserList();
    for (const auto& connection : connections)
        if (connection->stage == Stage::LoggedOn)
            send(*connection, {{"req", "gtusrs"}, {"ausrs", list}});
}

void MessageServer::ConnUpdateTimer() {
    if (InConnUpdateTimer)
        return;
    InConnUpdateTimer = true;
    // A peer that has gone leaves its socket unconnected.
    for (size_t i = 0; i < connections.size();) {
        if (connections[i]->socket->state() != QAbstractSocket::ConnectedState)
            drop(*connections[i]);
        else
            ++i;
    }
    std::erase_if(rows, [this](const ClientRow& row) { return FindConnectionByRemotePort(row.remotePort) < 0; });
    RefreshLabels();
    InConnUpdateTimer = false;
}

} // namespace kavrel::service
