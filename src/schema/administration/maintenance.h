#pragma once

#include <QString>
#include <functional>
#include <vector>

/// The work on the whole database that Kaydex offers beside the upgrade, on the server's own tools.
namespace kavrel::schema {

/// The name that the next maintenance gives its fresh copy: the first of KAVREL0 to KAVREL255 that the server has
/// not. Empty when all are taken.
QString maintenanceName();

/// Backs the connected database up, copies it under a new name, upgrades the copy and gives it the old name; the old
/// database stays as VOV and the copy's name. Stops at the first failure, also when the backup fails; the connection
/// ends on the database of the old name either way. Answers the name kept for the old database.
QString maintainConnectedDatabase();

/// Copies the connected database under another name on its server. Nobody else may be connected meanwhile.
void copyConnectedDatabase(const QString& name);

/// Replaces the connected database with a backup, while nobody else is connected to it.
void restoreConnectedDatabase(const QString& file);

struct IndexRun {
    std::function<bool()> goOn; ///< false stops after the current index
    std::function<void(int done, int count, const QString& table, const QString& index)> step;
};
/// Builds every index of the tables again. Answers "table : index" for each that failed; the others go on.
QStringList rebuildIndexes(const IndexRun& run);

} // namespace kavrel::schema
