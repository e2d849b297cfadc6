#pragma once

#include "platform/os/mail.h"

#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>

class QSslSocket;

namespace kavrel {

/// A mail server on the loopback interface, with a certificate of its own. It refuses recipients named `nobody`
/// and every password but `SmtpServer::password`.
class SmtpServer {
public:
    struct Delivery {
        QString user;
        QString from;
        QStringList to;
        QByteArray text;
        bool encrypted = false;
        QString greeting; ///< the client's last: EHLO or HELO
    };

    static constexpr const char* password = "giz;;li";

    explicit SmtpServer(MailServer::Security security = MailServer::Security::StartTls);
    ~SmtpServer();

    /// What a client needs to reach and trust this server.
    MailServer address() const;
    std::vector<Delivery> deliveries() const;

private:
    void converse(QSslSocket& client);
    QByteArray answer(QSslSocket& client, const QByteArray& line, Delivery& delivery);

    MailServer::Security security;
    QTemporaryDir folder;
    int port = 0;
    std::atomic<bool> stopping = false;
    mutable std::mutex guard;
    std::vector<Delivery> received;
    std::thread thread;
};

} // namespace kavrel
