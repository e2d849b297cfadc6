#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kavrel {

/// A SOCKS 4a and 5 proxy on the loopback interface that carries each connection to the address that its client
/// names. A SOCKS 5 client that gives a user must give `SocksProxy::password`.
class SocksProxy {
public:
    struct Connection {
        int version = 0;
        QString user;
        QString target; ///< host:port, as the client named it
    };

    static constexpr const char* password = "duvar";

    SocksProxy();
    ~SocksProxy();

    int port() const { return listeningPort; }
    std::vector<Connection> connections() const;

private:
    std::atomic<bool> stopping = false;
    int listeningPort = 0;
    mutable std::mutex guard;
    std::vector<Connection> carried;
    std::thread thread;
};

} // namespace kavrel
