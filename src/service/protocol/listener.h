#pragma once

#include <QString>
#include <memory>

class QTcpServer;

namespace kavrel::service {

/// A listening socket of the service, with TLS when `certificate` and `key` name PEM files. An address other than
/// the loopback one needs them: without, it raises, since passwords, keys and data would cross the network in the
/// clear. A connection under TLS is handed over at once, before its handshake, so that whoever counts the peers'
/// connections counts it too; its handshake then runs on the socket.
std::unique_ptr<QTcpServer> listenOn(const QString& address, int port, const QString& certificate, const QString& key);

} // namespace kavrel::service
