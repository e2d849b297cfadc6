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

} // namespace kavrel::schema
