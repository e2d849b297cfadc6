#pragma once

#include <QStringList>

/// The user accounts of the office's directory, for the log-on of domain users.
namespace kavrel {

/// The office's directory as the settings name it: section "ActiveDirectory", key "DizinDosyasi", a directory export
/// in LDIF (entries with sAMAccountName, objectClass and userAccountControl). Without one the workstation belongs to
/// no domain.
QString directoryFile();

/// The domain of the workstation's user, from USERDNSDOMAIN; empty outside a domain.
QString domainName();

/// Fills `names` with the account names of the directory's enabled user accounts, computers left out, and answers
/// their number; -1 without a directory or when it cannot be read.
int ListDomainUsers(QStringList& names);

/// Whether the operating system's user is one of those accounts, in any letter case; false on any failure.
bool IsDomainUser();

} // namespace kavrel
