#pragma once

#include <QStringList>

/// The schema manager as a program. Each routine answers the exit code.
///
///     kaydex                    its window
///     kaydex Dorv [folder]      backs up and upgrades without a window; the folder gets a second backup
///     kaydex --if-needed        the same for the private database, and only when the programs would refuse it
namespace kavrel::schema {

/// `arguments` are without the program's name.
bool isUnattended(const QStringList& arguments);

/// Reports on the standard error stream and in the log, and never waits for anybody.
int runUnattended(const QStringList& arguments);

int runManager();

/// Connects to the database that the settings name, and creates it when it does not exist yet. After a failure it
/// shows the error and the database settings dialog, and tries again for as long as the user accepts that dialog.
bool connectOrAskForSettings();

} // namespace kavrel::schema
