#include "service/web/http_reply.h"

#include "core/log/log.h"
#include "service/protocol/listener.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

namespace kavrel::service {

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

QByteArray reasonOf(int status) {
    static const std::map<int, QByteArray> reasons{
        {100, "Continue"},
        {200, "OK"},
        {302, "Found"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {404, "Not Found"},
        {408, "Request Timeout"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {503, "Service Unavailable"},
    };
    const auto found = reasons.find(status);
    return found == reasons.end() ? QByteArray("Status") : found->second;
}

QByteArray replyBytes(const HttpReply& reply, bool thenClose) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    bytes += "Content-Type: " + reply.contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        bytes += name + ": " + value + "\r\n";
    if (thenClose)
        bytes += "Connection: close\r\n";
    return bytes + "\r\n" + reply.body;
}

/// Where the head ends and the body begins; -1 while the head is not whole.
qsizetype endOfHead(const QByteArray& buffer, qsizetype& separator) {
    const qsizetype crlf = buffer.indexOf("\r\n\r\n"), lf = buffer.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return separator = 4, crlf;
    return separator = 2, lf;
}

bool isDigits(const QByteArray& text) {
    return !text.isEmpty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

struct WebServer::Connection {
    enum class Stage { Head, Body, Answering, Closing };

    quint64 number = 0;
    QTcpSocket* socket = nullptr;
    QTimer* deadline = nullptr; ///< a child of the socket
    QHostAddress peer;
    QByteArray buffer;
    Stage stage = Stage::Head;
    HttpRequest request;
    qsizetype bodyLength = 0;
    bool keepAlive = true;
    QElapsedTimer waiting; ///< since the connection, or its last reply

    /// Whether a newcomer may take its place: it is not being answered, and has had a moment for its request.
    bool displaceable(int milliseconds) const { return stage != Stage::Answering && waiting.elapsed() >= milliseconds; }
};

WebServer::WebServer(QThreadPool& pool, HttpAnswer answer, HttpLimits limits, HttpBodyLimit bodyLimit)
    : pool(pool), answer(std::move(answer)), limits(limits), bodyLimit(std::move(bodyLimit)) {}

WebServer::~WebServer() {
    for (auto& [number, connection] : connections) {
        connection->socket->disconnect(this);
        connection->socket->abort();
        connection->socket->deleteLater();
    }
    connections.clear();
}

void WebServer::listen(const QString& address, int port, const QString& certificate, const QString& key) {
    server = listenOn(address, port, certificate, key);
    connect(server.get(), &QTcpServer::newConnection, this, [this] { accept(); });
}

int WebServer::port() const { return server && server->isListening() ? server->serverPort() : 0; }

int WebServer::fromPeer(const QHostAddress& address) const {
    return int(std::count_if(connections.begin(), connections.end(),
                             [&](const auto& entry) { return entry.second->peer.isEqual(address); }));
}

WebServer::Connection* WebServer::placeFor(const QHostAddress& newcomer) const {
    // Its own address's longest waiting connection, when the address holds its share; otherwise, when the server is
    // full, that of the address holding the most, as long as that holds more than the newcomer.
    const int own = fromPeer(newcomer);
    std::optional<QHostAddress> giver;
    if (own >= limits.connectionsPerPeer) {
        giver = newcomer;
    } else if (int(connections.size()) >= limits.connections) {
        std::map<QString, int> held;
        int most = own;
        for (const auto& [number, connection] : connections)
            if (const int count = ++held[connection->peer.toString()]; count > most) {
                most = count;
                giver = connection->peer;
            }
    } else {
        return nullptr;
    }
    Connection* longest = nullptr;
    if (giver)
        for (const auto& [number, connection] : connections)
            if (connection->peer.isEqual(*giver) && connection->displaceable(limits.displaceAfterMilliseconds) &&
                (!longest || connection->waiting.elapsed() > longest->waiting.elapsed()))
                longest = connection.get();
    return longest;
}

qsizetype WebServer::headRoom() const { return limits.longestHead + 4; }

void WebServer::accept() {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        // A newcomer takes the place of a connection that only waits, so that held connections keep no one out; a
        // connection being answered, or one that has only just come, keeps its place.
        const bool full = fromPeer(peer) >= limits.connectionsPerPeer || int(connections.size()) >= limits.connections;
        if (full) {
            if (Connection* given = placeFor(peer)) {
                WriteLog("HTTP bağlantısı yeni bağlantıya yer açmak için kapatıldı > [" + given->peer.toString() + "]");
                drop(*given);
            }
        }
        if (fromPeer(peer) >= limits.connectionsPerPeer || int(connections.size()) >= limits.connections) {
            WriteLog("HTTP bağlantısı reddedildi, çok fazla bağlantı > [" + peer.toString() + "]");
            // Told in a few bytes that fit the socket's buffer, so the descriptor goes at once.
            socket->write(replyBytes({503, "text/plain; charset=utf-8", "Sunucu meşgul"}, true));
            socket->flush();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_unique<Connection>();
        const quint64 number = ++lastNumber;
        connection->number = number;
        connection->socket = socket;
        connection->peer = peer;
        connection->deadline = new QTimer(socket);
        connection->deadline->setSingleShot(true);
        socket->setParent(nullptr);
        // What the server does not read yet stays with the peer, not in the service's memory.
        socket->setReadBufferSize(64 * 1024);
        connect(socket, &QTcpSocket::readyRead, this, [this, number] {
            if (const auto found = connections.find(number); found != connections.end())
                read(*found->second);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, number] {
            if (const auto found = connections.find(number); found != connections.end())
                drop(*found->second);
        });
        connect(connection->deadline, &QTimer::timeout, this, [this, number] {
            const auto found = connections.find(number);
            if (found == connections.end())
                return;
            Connection& late = *found->second;
            if (late.stage == Connection::Stage::Answering)
                return;
            // A kept connection that only waited goes quietly; a request begun and not finished is told why.
            if ((late.stage == Connection::Stage::Head && late.buffer.isEmpty()) ||
                late.stage == Connection::Stage::Closing)
                return drop(late);
            WriteLog("HTTP isteği zamanında tamamlanmadı > [" + late.peer.toString() + "]");
            refuse(late, 408, "İstek zamanında tamamlanmadı");
        });
        // The first request arrives whole within the request's time, counted from the connection.
        connection->deadline->start(limits.requestSeconds * 1000);
        connection->waiting.start();
        connections.emplace(number, std::move(connection));
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            read(*connections.at(number));
    }
}

void WebServer::read(Connection& connection) {
    const quint64 number = connection.number;
    const auto alive = [&] { return connections.count(number) > 0; };
    if (connection.stage == Connection::Stage::Closing) {
        connection.socket->readAll();
        return;
    }
    const bool wasEmpty = connection.buffer.isEmpty();
    // Never more than the request may still hold: the rest waits in the socket for its turn.
    const qsizetype room = connection.stage == Connection::Stage::Body
                               ? connection.bodyLength - connection.buffer.size()
                               : headRoom() - connection.buffer.size();
    if (room > 0)
        connection.buffer += connection.socket->read(room);
    if (wasEmpty && !connection.buffer.isEmpty() && connection.stage == Connection::Stage::Head)
        connection.deadline->start(limits.requestSeconds * 1000); // a request begins: it has its time, no more
    while (alive() && connection.stage != Connection::Stage::Answering &&
           connection.stage != Connection::Stage::Closing) {
        if (connection.stage == Connection::Stage::Head && !readHead(connection))
            return;
        if (!alive() || connection.stage != Connection::Stage::Body)
            return;
        if (connection.buffer.size() < connection.bodyLength) {
            const qsizetype more = connection.bodyLength - connection.buffer.size();
            connection.buffer += connection.socket->read(more);
            if (connection.buffer.size() < connection.bodyLength)
                return;
        }
        dispatch(connection);
    }
}

bool WebServer::readHead(Connection& connection) {
    qsizetype separator = 0;
    const qsizetype end = endOfHead(connection.buffer, separator);
    // The limits count the request line and the headers without their line ends' carriage return and the blank line.
    const qsizetype lineEnd = connection.buffer.indexOf('\n');
    const qsizetype line =
        lineEnd < 0 ? connection.buffer.size() - 1 : lineEnd - (lineEnd > 0 && connection.buffer[lineEnd - 1] == '\r');
    if (line > limits.longestLine) {
        refuse(connection, 414, "İstek satırı çok uzun");
        return false;
    }
    if (end < 0 ? connection.buffer.size() >= headRoom() : end > limits.longestHead) {
        refuse(connection, 431, "İstek başlıkları çok uzun");
        return false;
    }
    if (end < 0) {
        if (connection.socket->bytesAvailable() > 0) {
            connection.buffer += connection.socket->read(headRoom() - connection.buffer.size());
            return readHead(connection);
        }
        return false;
    }
    const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
    connection.buffer.remove(0, end + separator);

    const QList<QByteArray> words = lines.first().trimmed().split(' ');
    if (words.size() != 3 || !words[2].startsWith("HTTP/1.") || words[0].isEmpty() || words[1].isEmpty()) {
        refuse(connection, 400, "İstek okunamadı");
        return false;
    }
    HttpRequest request;
    request.method = QString::fromLatin1(words[0]);
    const QUrl url = QUrl::fromEncoded(words[1]);
    request.path = url.path();
    request.query = url.query();
    request.peer = connection.peer;
    bool close = words[2] == "HTTP/1.0";
    QByteArray length;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            refuse(connection, 400, "İstek başlığı okunamadı");
            return false;
        }
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (!isDigits(value) || (!length.isEmpty() && length != value)) {
                refuse(connection, 400, "İçerik uzunluğu okunamadı");
                return false;
            }
            length = value;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            refuse(connection, 501, "Parçalı gövde desteklenmiyor; Content-Length veriniz");
            return false;
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            const QByteArray how = value.toLower();
            close = how.contains("close") || (close && !how.contains("keep-alive"));
        }
    }
    connection.request = std::move(request);
    connection.keepAlive = !close;
    connection.bodyLength = length.isEmpty() ? 0 : length.toLongLong();
    // The body is refused on its announcement, before a byte of it is read.
    const qsizetype allowed = bodyLimit ? bodyLimit(connection.request) : limits.longestBody;
    if (connection.bodyLength > allowed) {
        WriteLog("HTTP isteğinin gövdesi çok uzun (" + QString::number(connection.bodyLength) + ") > [" +
                 connection.peer.toString() + "]");
        refuse(connection, 413, "İstek gövdesi çok uzun");
        return false;
    }
    if (connection.bodyLength > 0 && connection.request.header("Expect").toLower() == "100-continue")
        connection.socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    connection.stage = Connection::Stage::Body;
    return true;
}

void WebServer::dispatch(Connection& connection) {
    HttpRequest request = std::move(connection.request);
    request.body = connection.buffer.left(connection.bodyLength);
    connection.buffer.remove(0, connection.bodyLength);
    connection.stage = Connection::Stage::Answering;
    connection.deadline->stop();
    const quint64 number = connection.number;
    const bool thenClose = !connection.keepAlive;
    pool.start([this, number, thenClose, request = std::move(request), answer = answer] {
        HttpReply reply;
        try {
            reply = answer(request);
        } catch (const std::exception& error) {
            reply = {500, "text/plain; charset=utf-8", QByteArray(error.what())};
        } catch (...) {
            reply = {500, "text/plain; charset=utf-8", QByteArray("İstek yanıtlanamadı.")};
        }
        // Written on the server's thread, and only while the client is still there.
        QMetaObject::invokeMethod(
            this,
            [this, number, thenClose, reply] {
                if (const auto found = connections.find(number); found != connections.end())
                    this->reply(*found->second, reply, thenClose);
            },
            Qt::QueuedConnection);
    });
}

void WebServer::reply(Connection& connection, const HttpReply& answered, bool thenClose) {
    connection.socket->write(replyBytes(answered, thenClose));
    if (thenClose) {
        connection.stage = Connection::Stage::Closing;
        connection.deadline->start(limits.idleSeconds * 1000);
        connection.socket->disconnectFromHost();
        return;
    }
    connection.stage = Connection::Stage::Head;
    connection.request = {};
    connection.bodyLength = 0;
    connection.waiting.start();
    connection.deadline->start((connection.buffer.isEmpty() ? limits.idleSeconds : limits.requestSeconds) * 1000);
    // The next request may be waiting already.
    const quint64 number = connection.number;
    QMetaObject::invokeMethod(
        this,
        [this, number] {
            if (const auto found = connections.find(number); found != connections.end())
                if (!found->second->buffer.isEmpty() || found->second->socket->bytesAvailable() > 0)
                    read(*found->second);
        },
        Qt::QueuedConnection);
}

/// Answers a request that is not read on, and ends its connection.
void WebServer::refuse(Connection& connection, int status, const QByteArray& text) {
    connection.buffer.clear();
    reply(connection, {status, "text/plain; charset=utf-8", text}, true);
}

void WebServer::drop(Connection& connection) {
    const auto found = connections.find(connection.number);
    if (found == connections.end())
        return;
    const std::unique_ptr<Connection> owned = std::move(found->second);
    connections.erase(found);
    owned->deadline->stop();
    owned->socket->disconnect(this);
    owned->socket->abort();
    owned->socket->deleteLater();
}

void stopServing(QThreadPool& pool) {
    pool.clear();
    pool.waitForDone();
}

} // namespace kavrel::service
