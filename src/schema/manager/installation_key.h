#pragma once

/// The installation's own key of its secrets, made by the schema manager.
namespace kavrel::schema {

/// Gives an installation on its own database a key of its own, when it has none, and enciphers again under the keys
/// in use what the shipped key enciphered: the values of the settings file and the secret columns of the database
/// (those that its tables declare, and the secret system parameters). An office's server is shared by workstations
/// that know no file of this one: there the office's keys are the environment's, and without them nothing changes. A
/// secret that cannot be enciphered again stays readable, and is logged.
void takeInstallationKey(bool ownDatabase);

} // namespace kavrel::schema
