#include "tests/support/mail/socks_proxy.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <future>

namespace kavrel {
namespace {

constexpr int pollMilliseconds = 20;

QByteArray take(QTcpSocket& socket, qsizetype count) {
    while (socket.bytesAvailable() < count)
        if (!socket.waitForReadyRead(2000))
            return {};
    return socket.read(count);
}

QByteArray takeUntilZero(QTcpSocket& socket) {
    QByteArray text;
    for (QByteArray byte = take(socket, 1); !byte.isEmpty() && byte[0] != '\0'; byte = take(socket, 1))
        text += byte;
    return text;
}

int lengthByte(QTcpSocket& socket) {
    const QByteArray byte = take(socket, 1);
    return byte.isEmpty() ? 0 : uchar(byte[0]);
}

void send(QTcpSocket& socket, const QByteArray& bytes) {
    if (socket.state() != QAbstractSocket::ConnectedState)
        return;
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
}

quint16 portOf(const QByteArray& bytes) { return qFromBigEndian<quint16>(bytes.constData()); }

/// The handshake; an empty target when the client is refused.
SocksProxy::Connection handshake(QTcpSocket& client) {
    SocksProxy::Connection connection;
    const QByteArray start = take(client, 1);
    if (start == "\x04") {
        const QByteArray request = take(client, 7);
        connection = {4, QString::fromUtf8(takeUntilZero(client))};
        const QString host = QString::fromUtf8(takeUntilZero(client));
        connection.target = host + ':' + QString::number(portOf(request.mid(1, 2)));
        send(client, QByteArray("\x00\x5a\x00\x00\x00\x00\x00\x00", 8));
        return connection;
    }
    const QByteArray methods = take(client, lengthByte(client));
    connection.version = 5;
    if (methods.contains('\x02')) {
        send(client, "\x05\x02");
        take(client, 1);
        connection.user = QString::fromUtf8(take(client, lengthByte(client)));
        const QByteArray password = take(client, lengthByte(client));
        send(client, password == SocksProxy::password ? QByteArray("\x01\x00", 2) : QByteArray("\x01\x01", 2));
        if (password != SocksProxy::password)
            return connection;
    } else {
        send(client, QByteArray("\x05\x00", 2));
    }
    const QByteArray request = take(client, 4);
    const QString host = QString::fromUtf8(take(client, lengthByte(client)));
    connection.target = host + ':' + QString::number(portOf(take(client, 2)));
    send(client, QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
    return connection;
}

void relay(QTcpSocket& client, const QString& target) {
    QTcpSocket server;
    server.connectToHost(target.section(u':', 0, 0), target.section(u':', 1).toUShort());
    if (!server.waitForConnected(2000))
        return;
    while (client.state() == QAbstractSocket::ConnectedState && server.state() == QAbstractSocket::ConnectedState) {
        if (client.bytesAvailable() > 0 || client.waitForReadyRead(pollMilliseconds))
            send(server, client.readAll());
        if (server.bytesAvailable() > 0 || server.waitForReadyRead(pollMilliseconds))
            send(client, server.readAll());
    }
    send(client, server.readAll());
}

} // namespace

SocksProxy::SocksProxy() {
    std::promise<int> listening;
    std::future<int> chosenPort = listening.get_future();
    thread = std::thread([this, listening = std::move(listening)]() mutable {
        QTcpServer listener;
        listener.listen(QHostAddress::LocalHost);
        listening.set_value(listener.serverPort());
        while (!stopping) {
            if (!listener.waitForNewConnection(pollMilliseconds))
                continue;
            QTcpSocket* client = listener.nextPendingConnection();
            const Connection connection = handshake(*client);
            {
                const std::scoped_lock lock(guard);
                carried.push_back(connection);
            }
            if (!connection.target.isEmpty())
                relay(*client, connection.target);
            client->close();
            delete client;
        }
    });
    listeningPort = chosenPort.get();
}

SocksProxy::~SocksProxy() {
    stopping = true;
    thread.join();
}

std::vector<SocksProxy::Connection> SocksProxy::connections() const {
    const std::scoped_lock lock(guard);
    return carried;
}

} // namespace kavrel
