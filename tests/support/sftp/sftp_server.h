#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kavrel {

/// A private OpenSSH server on a loopback port, serving SFTP only, chrooted into a folder of its own. Its host key
/// and the one client key it admits live in a temporary folder, and `HOME` points at a folder that holds that client
/// key while the server lives, so that an SSH client of the test user logs in with it. Nothing of the system's own
/// configuration is read or changed: the server runs in a mount namespace of its own, in which the folder that it
/// needs under /run is a private one.
class SftpServer {
public:
    SftpServer();
    ~SftpServer();
    SftpServer(const SftpServer&) = delete;
    SftpServer& operator=(const SftpServer&) = delete;

    /// Empty when the server runs; else why it cannot run on this machine.
    QString unavailable() const { return reason; }
    int port() const { return serverPort; }
    /// The user it lets in: the test user.
    QString user() const;
    /// The folder that the clients see as "/".
    QString root() const;
    /// Starts it again on the same port with a new host key, as a server that was replaced would.
    void changeHostKey();

private:
    bool start();
    void stop();
    bool makeKey(const QString& file);

    QTemporaryDir folder;
    QString reason, savedHome;
    bool hadHome = false;
    int serverPort = 0;
    QProcess process;
};

} // namespace kavrel
