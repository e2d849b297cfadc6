#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kavrel {

/// A private OpenLDAP server on two loopback ports, one for plain LDAP (and StartTLS) and one for LDAPS, holding
/// the entries it is given under "dc=ofis,dc=test". Its configuration, database, certificate authority and server
/// certificate live in a folder beside the test program; nothing of the system's configuration is read or changed.
/// The schema knows the directory attributes that log-on reads: sAMAccountName, userAccountControl, the classes
/// user and computer.
class DirectoryServer {
public:
    /// `entries` is LDIF without the base entry.
    explicit DirectoryServer(const QByteArray& entries);
    ~DirectoryServer();
    DirectoryServer(const DirectoryServer&) = delete;
    DirectoryServer& operator=(const DirectoryServer&) = delete;

    /// Empty when the server runs; else why it cannot run on this machine.
    QString unavailable() const { return reason; }
    QString plainUri() const;
    QString secureUri() const;
    QString base() const { return "dc=ofis,dc=test"; }
    QString adminName() const { return "cn=admin,dc=ofis,dc=test"; }
    QString adminPassword() const { return "Dizin-Parolasi-1"; }
    /// The certificate authority that signed the server's certificate.
    QString authorityFile() const;

private:
    bool prepare(const QByteArray& entries);
    bool run(const QString& program, const QStringList& arguments);
    void start();

    QTemporaryDir folder;
    QString reason;
    int plainPort = 0, securePort = 0;
    QProcess process;
};

} // namespace kavrel
