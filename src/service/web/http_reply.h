#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTcpServer;
class QThreadPool;

namespace kavrel::service {

/// A request as the service's web parts see it, without the network.
struct HttpRequest {
    QString method = "GET";
    QString path; ///< decoded, with its leading "/"
    QList<QPair<QByteArray, QByteArray>> headers = {};
    QByteArray body = {};
    QHostAddress peer = QHostAddress::LocalHost;
    QString query = {};

    QByteArray header(const QByteArray& name) const;
};

struct HttpReply {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body = {};
    QList<QPair<QByteArray, QByteArray>> headers = {};
};

/// What keeps a slow or greedy peer from holding the server: every request arrives whole within a few seconds, is
/// small, and a peer holds only a few connections.
struct HttpLimits {
    int requestSeconds = 10;              ///< for the request line, the headers and the body together
    int idleSeconds = 30;                 ///< a kept connection waits this long for its next request
    qsizetype longestLine = 8 * 1024;     ///< the request line; beyond, 414
    qsizetype longestHead = 32 * 1024;    ///< the request line and the headers; beyond, 431
    qsizetype longestBody = 4 * 1024;     ///< a body announced longer is refused with 413 before it is read
    int connectionsPerPeer = 32;          ///< from one address; beyond, refused
    int connections = 160;                ///< in all; beyond, refused
    int displaceAfterMilliseconds = 1000; ///< a connection that only waits this long gives its place to a newcomer
};

/// The server's answer: runs on a thread of the server's pool.
using HttpAnswer = std::function<HttpReply(const HttpRequest&)>;
/// Told the request line and the headers, before the body is read: the longest body that this request may carry.
/// It runs on the server's own thread.
using HttpBodyLimit = std::function<qsizetype(const HttpRequest& head)>;

/// A small HTTP/1.1 server: reads each request within its limits and hands it to `answer` on a thread of `pool`,
/// so that a long one holds up neither the other requests nor the service's main thread. The reply is written on
/// the server's thread, one request of a connection after the other.
class WebServer : public QObject {
public:
    WebServer(QThreadPool& pool, HttpAnswer answer, HttpLimits limits = {}, HttpBodyLimit bodyLimit = {});
    ~WebServer() override;

    /// Listens with TLS when `certificate` and `key` name PEM files. An address other than the loopback one needs
    /// them: without, it raises, since keys and data would cross the network in the clear.
    void listen(const QString& address, int port, const QString& certificate, const QString& key);
    int port() const;
    /// The connections open now.
    int connectionCount() const { return int(connections.size()); }

private:
    struct Connection;

    void accept();
    void read(Connection& connection);
    /// Reads the request line and the headers once they are whole; false while they are not.
    bool readHead(Connection& connection);
    /// The longest head with the line ends that close it.
    qsizetype headRoom() const;
    void dispatch(Connection& connection);
    void reply(Connection& connection, const HttpReply& reply, bool thenClose);
    void refuse(Connection& connection, int status, const QByteArray& text);
    void drop(Connection& connection);
    int fromPeer(const QHostAddress& address) const;
    /// The connection that gives its place to a newcomer when its address or the server is full; none when the
    /// newcomer is refused.
    Connection* placeFor(const QHostAddress& newcomer) const;

    QThreadPool& pool;
    HttpAnswer answer;
    HttpLimits limits;
    HttpBodyLimit bodyLimit;
    std::unique_ptr<QTcpServer> server;
    std::map<quint64, std::unique_ptr<Connection>> connections;
    quint64 lastNumber = 0;
};

/// Before the server goes: drops the requests not yet begun and waits for those under way, whose replies then find
/// no server to write them.
void stopServing(QThreadPool& pool);

} // namespace kavrel::service
