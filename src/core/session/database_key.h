#pragma once

#include <QString>

namespace kavrel::sql {
class Connection;
}

/// The key of the database's secrets, which Kaydex makes once for each database and keeps in the table
/// INSTALLATIONKEY: every workstation's program reads it there, and the REST role may not.
namespace kavrel {

inline constexpr auto DatabaseKeyTable = "INSTALLATIONKEY";
inline constexpr auto SecretsKeyName = "SECRETS";

/// The key of the open database's secrets, or of that database's; empty when the database has none yet.
QString storedDatabaseKey();
QString storedDatabaseKey(sql::Connection& database);
/// Gives the cipher the open database's key, which it then enciphers the secrets of settings rows with. A database
/// without one, or one that this login may not read it from, leaves the workstation's key in use.
void readDatabaseKey();

} // namespace kavrel
