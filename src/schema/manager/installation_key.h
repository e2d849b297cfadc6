#pragma once

#include "platform/sql/connection.h"

/// The installation's own key of its secrets, made by the schema manager.
namespace kavrel::schema {

/// Gives an installation on its own database a key of its own for its settings file, when it has none, and enciphers
/// the file's secrets again under the workstation's key; then takes the database's key (below).
void takeInstallationKey(bool ownDatabase);
/// Gives the open database, once its tables are there, a key of its own for the secrets of its rows, which every
/// workstation reads from it, private database or an office's server alike; and enciphers again under it what the
/// shipped key or this workstation's key enciphered in the secret columns (those that its tables declare, and the
/// secret system parameters). A secret that cannot be enciphered again stays readable, and a failure is logged.
void takeDatabaseKey();
/// The same for another database of the upgrade, such as a plant of the business database, whose workstations read
/// its key when they connect to it.
void takeDatabaseKey(sql::Connection& other);

} // namespace kavrel::schema
