#pragma once

#include "platform/sql/connection.h"

/// Whole databases. Each routine acts on `address.database`, through a connection of its own to that server.
namespace kavrel::sql {

QStringList databaseNames(const Address& server);
bool databaseExists(const Address& address);

void createDatabase(const Address& address);

/// Creates it as a copy of `source`, to which nobody may be connected.
void copyDatabase(const Address& address, const QString& source);

/// Nobody may be connected to it.
void renameDatabase(const Address& address, const QString& newName);

/// Ends its connections too. It need not exist.
void dropDatabase(const Address& address);

/// Writes a pg_dump archive on this machine. An older file of that name is replaced only by a complete backup. The
/// client dies with this program; the `.part` archives that a killed program left in the folder go when the next
/// backup into it starts. An uncompressed archive is larger but quicker to write.
void backupDatabase(const Address& address, const QString& file, bool compressed = true);

/// Creates the database from a backup. One of that name is replaced only by a complete restore, and only while
/// nobody is connected to it.
void restoreDatabase(const Address& address, const QString& file);

/// The indexes of its tables, with the table of each, ordered by table.
std::vector<std::pair<QString, QString>> tableIndexes(const Address& address);

/// Builds one index again.
void reindex(const Address& address, const QString& index);

/// Gives the room of dead rows back; `full` also gives it back to the operating system, locking each table meanwhile.
void vacuumDatabase(const Address& address, bool full);

/// The same server, another database.
Address withDatabase(Address address, const QString& database);

} // namespace kavrel::sql
