#include "tests/support/directory/directory_server.h"
#include "tests/support/loopback/loopback.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace kavrel {
namespace {

const QString slapd = "/usr/sbin/slapd";
const QString slapadd = "/usr/sbin/slapadd";

bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The attributes and classes of the office directory that the standard schema lacks, under their usual object
// identifiers, so that the bitwise matching rule of the disabled-account filter applies to userAccountControl.
const QByteArray schema = R"(
attributetype ( 1.2.840.113556.1.4.221 NAME 'sAMAccountName' EQUALITY caseIgnoreMatch
    SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )
attributetype ( 1.2.840.113556.1.4.8 NAME 'userAccountControl' EQUALITY integerMatch
    SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )
objectclass ( 1.2.840.113556.1.5.9 NAME 'user' SUP organizationalPerson STRUCTURAL
    MAY ( sAMAccountName $ userAccountControl ) )
objectclass ( 1.2.840.113556.1.3.30 NAME 'computer' SUP user STRUCTURAL )
)";

} // namespace

DirectoryServer::DirectoryServer(const QByteArray& entries)
    : folder(QCoreApplication::applicationDirPath() + "/directory-XXXXXX") {
    if (!QFile::exists(slapd) || !QFile::exists(slapadd)) {
        reason = "the OpenLDAP server is not installed";
        return;
    }
    if (!folder.isValid()) {
        reason = "no folder for the server";
        return;
    }
    if (prepare(entries))
        start();
}

DirectoryServer::~DirectoryServer() {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString DirectoryServer::plainUri() const { return QString("ldap://127.0.0.1:%1").arg(plainPort); }
QString DirectoryServer::secureUri() const { return QString("ldaps://127.0.0.1:%1").arg(securePort); }
QString DirectoryServer::authorityFile() const { return QDir(folder.path()).filePath("ca.pem"); }

bool DirectoryServer::run(const QString& program, const QStringList& arguments) {
    QProcess step;
    step.setProcessChannelMode(QProcess::MergedChannels);
    step.start(program, arguments);
    if (step.waitForFinished(30'000) && step.exitStatus() == QProcess::NormalExit && step.exitCode() == 0)
        return true;
    reason = program + " failed: " + QString::fromUtf8(step.readAll());
    return false;
}

bool DirectoryServer::prepare(const QByteArray& entries) {
    const QDir dir(folder.path());
    dir.mkpath("db");
    // A certificate authority and a server certificate for the loopback address, so that the client verifies the
    // server as it would an office's.
    if (!run("openssl",
             {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
              "-subj", "/CN=Test directory authority", "-keyout", dir.filePath("ca.key"), "-out", authorityFile()}) ||
        !run("openssl", {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
                         "/CN=127.0.0.1", "-keyout", dir.filePath("server.key"), "-out", dir.filePath("server.csr")}) ||
        !write(dir.filePath("server.ext"), "subjectAltName=IP:127.0.0.1\n") ||
        !run("openssl", {"x509", "-req", "-in", dir.filePath("server.csr"), "-CA", authorityFile(), "-CAkey",
                         dir.filePath("ca.key"), "-CAcreateserial", "-days", "2", "-extfile",
                         dir.filePath("server.ext"), "-out", dir.filePath("server.pem")}))
        return false;
    const QByteArray config =
        QString("include /etc/ldap/schema/core.schema\ninclude %1\npidfile %2\nmodulepath /usr/lib/ldap\n"
                "moduleload back_mdb\nTLSCACertificateFile %3\nTLSCertificateFile %4\nTLSCertificateKeyFile %5\n"
                "database mdb\nsuffix \"%6\"\nrootdn \"%7\"\nrootpw %8\ndirectory %9\n"
                "access to * by dn.exact=\"%7\" read by * none\n")
            .arg(dir.filePath("office.schema"), dir.filePath("slapd.pid"), authorityFile(), dir.filePath("server.pem"),
                 dir.filePath("server.key"), base(), adminName(), adminPassword(), dir.filePath("db"))
            .toUtf8();
    const QByteArray data = "dn: " + base().toUtf8() +
                            "\nobjectClass: dcObject\nobjectClass: organization\no: ofis\ndc: ofis\n\n" + entries;
    if (!write(dir.filePath("office.schema"), schema) || !write(dir.filePath("slapd.conf"), config) ||
        !write(dir.filePath("data.ldif"), data)) {
        reason = "the server's files cannot be written";
        return false;
    }
    return run(slapadd, {"-f", dir.filePath("slapd.conf"), "-l", dir.filePath("data.ldif")});
}

void DirectoryServer::start() {
    plainPort = freeLoopbackPort();
    securePort = freeLoopbackPort();
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(slapd, {"-d", "0", "-f", QDir(folder.path()).filePath("slapd.conf"), "-h",
                          plainUri() + "/ " + secureUri() + "/"});
    if (!process.waitForStarted(5000)) {
        reason = "slapd could not start: " + process.errorString();
        return;
    }
    const QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        if (process.state() != QProcess::Running) {
            reason = "slapd stopped: " + QString::fromUtf8(process.readAll());
            return;
        }
        if (acceptsOnLoopback(plainPort) && acceptsOnLoopback(securePort))
            return;
        QThread::msleep(50);
    }
    reason = "slapd did not listen: " + QString::fromUtf8(process.readAll());
}

} // namespace kavrel
