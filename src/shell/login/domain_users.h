#pragma once

#include <QStringList>

#include <memory>
#include <vector>

/// The user accounts of the office's directory, for the log-on of domain users.
namespace kavrel {

/// One person of the directory, with what tells an enabled user account from the others.
struct DirectoryEntry {
    QStringList objectClasses;
    QString accountName;
    qint64 accountControl = 0;
};

/// Where the accounts come from: the office's directory server, or an export of it.
class Directory {
public:
    virtual ~Directory() = default;
    /// The people of the directory; throws an Error when it cannot be read.
    virtual std::vector<DirectoryEntry> people() = 0;
};

/// The office's directory server as the settings name it, in section "ActiveDirectory".
struct LdapSettings {
    /// "Sunucu": "ldap://host:port" or, for LDAPS, "ldaps://host:port"; empty when there is no server.
    QString server;
    /// "Taban": the entry under which the accounts are searched, such as "dc=ofis,dc=local".
    QString base;
    /// "BaglantiKullanici" and "BaglantiParola" (stored enciphered): the account that reads the directory; empty
    /// for an anonymous search.
    QString bindName;
    QString bindPassword;
    /// "StartTLS": an "ldap://" server turns the connection to TLS before the bind.
    bool startTls = false;
    /// "SertifikaDosyasi": the certificate authority that signed the server's certificate; the system's when empty.
    QString authorityFile;
    /// "ZamanAsimi": seconds to wait for the server.
    int timeoutSeconds = 10;
};

LdapSettings LoadLdapSettings();
void SaveLdapSettings(const LdapSettings& settings);

/// The directory server of those settings. A password is never sent over a connection without TLS.
std::unique_ptr<Directory> makeLdapDirectory(const LdapSettings& settings);
/// A directory export in LDIF (entries with sAMAccountName, objectClass and userAccountControl).
std::unique_ptr<Directory> makeFileDirectory(const QString& path);

/// The export that the settings name: section "ActiveDirectory", key "DizinDosyasi".
QString directoryFile();
/// The server of the settings when one is named, else the export; none when neither is, and then the workstation
/// belongs to no domain.
std::unique_ptr<Directory> configuredDirectory();

/// The domain of the workstation's user, from USERDNSDOMAIN; empty outside a domain.
QString domainName();

/// Fills `names` with the account names of the directory's enabled user accounts, computers left out, and answers
/// their number; -1 without a directory or when it cannot be read.
int ListDomainUsers(QStringList& names);

/// Whether the operating system's user is one of those accounts, in any letter case; false on any failure.
bool IsDomainUser();

} // namespace kavrel
