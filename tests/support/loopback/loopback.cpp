#include "tests/support/loopback/loopback.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace kavrel {

int freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool acceptsOnLoopback(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

} // namespace kavrel
