#pragma once

#include <QString>

/// The hand-over to the updater, a program of the installation's that reads `Kaynak` and `Hedef` of the section
/// `NewVersion`. Two more keys of that section, in the workstation's own settings file, say which program it is:
///
/// - `Updater`: its path, by default UPDATE.EXE in the data folder;
/// - `UpdaterSha256`: the check sum that lets the UPDATE.EXE of the server program folder stand in for a missing one.
namespace kavrel {

/// Starts the updater when the server's copy of the program is newer. False when it did, and the program must end.
bool UpdateVersiyon(const QString& ExeOnServer);

/// The running processes whose program file has the same name.
int CountRunningInstances(const QString& executable);

} // namespace kavrel
