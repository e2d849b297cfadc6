#include "tests/support/sftp/sftp_server.h"
#include "tests/support/loopback/loopback.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace kavrel {

// The chroot folder and every folder above it must belong to root and be writable by nobody else, which the system's
// scratch folder is not: the server's folder lies beside the test program.
SftpServer::SftpServer() : folder(QCoreApplication::applicationDirPath() + "/sftp-XXXXXX") {
    const QString sshd = "/usr/sbin/sshd";
    if (!QFile::exists(sshd) || QStandardPaths::findExecutable("ssh-keygen").isEmpty() ||
        QStandardPaths::findExecutable("unshare").isEmpty()) {
        reason = "the OpenSSH server is not installed";
        return;
    }
    if (geteuid() != 0) {
        reason = "a chrooted SFTP account needs the server to run as root";
        return;
    }
    if (!folder.isValid()) {
        reason = "no folder for the server";
        return;
    }
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QDir dir(folder.path());
    dir.mkpath("root");
    dir.mkpath("home/.ssh");
    if (!makeKey(dir.filePath("host_key")) || !makeKey(dir.filePath("home/.ssh/id_rsa")) ||
        !QFile::copy(dir.filePath("home/.ssh/id_rsa.pub"), dir.filePath("authorized_keys"))) {
        reason = "ssh-keygen failed";
        return;
    }
    hadHome = qEnvironmentVariableIsSet("HOME");
    savedHome = qEnvironmentVariable("HOME");
    qputenv("HOME", dir.filePath("home").toUtf8());
    start();
}

SftpServer::~SftpServer() {
    stop();
    if (hadHome)
        qputenv("HOME", savedHome.toUtf8());
    else
        qunsetenv("HOME");
}

QString SftpServer::user() const { return qEnvironmentVariable("USER", "root"); }

QString SftpServer::root() const { return QDir(folder.path()).filePath("root"); }

// ECDSA keys, since the SSH library of the client offers none of the RSA signatures that the server still takes.
bool SftpServer::makeKey(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + ".pub");
    QProcess keygen;
    keygen.start("ssh-keygen", {"-q", "-t", "ecdsa", "-N", "", "-f", file});
    return keygen.waitForFinished(30'000) && keygen.exitCode() == 0;
}

bool SftpServer::start() {
    const QDir dir(folder.path());
    if (serverPort == 0)
        serverPort = freeLoopbackPort();
    QFile config(dir.filePath("sshd_config"));
    config.open(QIODevice::WriteOnly | QIODevice::Truncate);
    config.write(
        QString("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\nAuthorizedKeysFile %4\n"
                "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                "PermitRootLogin prohibit-password\nStrictModes no\nAllowUsers %5\n"
                "Subsystem sftp internal-sftp\nForceCommand internal-sftp\nChrootDirectory %6\n")
            .arg(serverPort)
            .arg(dir.filePath("host_key"), dir.filePath("sshd.pid"), dir.filePath("authorized_keys"), user(), root())
            .toUtf8());
    config.close();
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("unshare",
                  {"--mount", "--propagation", "private", "sh", "-c",
                   "mount -t tmpfs none /run && mkdir -m 755 /run/sshd && exec /usr/sbin/sshd -D -e -f \"$0\"",
                   config.fileName()});
    if (!process.waitForStarted(5000)) {
        reason = "unshare could not start: " + process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        if (process.state() != QProcess::Running) {
            reason = "sshd stopped: " + QString::fromUtf8(process.readAll());
            return false;
        }
        if (acceptsOnLoopback(serverPort))
            return true;
        QThread::msleep(50);
    }
    reason = "sshd did not listen: " + QString::fromUtf8(process.readAll());
    stop();
    return false;
}

void SftpServer::stop() {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void SftpServer::changeHostKey() {
    stop();
    reason.clear();
    if (makeKey(QDir(folder.path()).filePath("host_key")))
        start();
    else
        reason = "ssh-keygen failed";
}

} // namespace kavrel
