#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QAbstractHttpServer;
class QHttpServer;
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

/// Hands every request of the server to `answer`, on a thread of `pool`, so that a long one holds up neither the
/// other requests nor the service's main thread.
/// The reply goes back on the server's thread.
void serveWith(QHttpServer& server, QThreadPool& pool, std::function<HttpReply(const HttpRequest&)> answer);
/// Before the server goes: drops the requests not yet begun and waits for those under way, whose replies then find
/// no server to write them.
void stopServing(QThreadPool& pool);

/// Listens with TLS when `certificate` and `key` name PEM files. An address other than the loopback one needs
/// them: without, it raises, since keys and data would cross the network in the clear.
void listenSecurely(QAbstractHttpServer& server, const QString& address, int port, const QString& certificate,
                    const QString& key);

} // namespace kavrel::service
