#pragma once

#include "platform/os/error.h"

#include <QStringList>

#include <chrono>

/// Other programs. Arguments travel as a list and never through a shell, so no value can become a command.
namespace kavrel {

struct Command {
    QString program; ///< a path in either manner, or a bare name: in the data folder, else on `PATH`
    QStringList arguments = {};
    QString folder = {}; ///< working folder; empty keeps ours
};

struct ProgramResult {
    int exitCode = 0;
    QByteArray output;
    QByteArray errors;
};

/// The executable file that a command's program names; empty when there is none.
QString findProgram(const QString& program);

/// Starts a program that goes on without us, and returns its process id. Raises `Error` when it cannot start.
qint64 startProgram(const Command& command);

/// Runs a program to its end; windows keep painting meanwhile, but take no input.
/// Raises `Error` when it cannot start, crashes, or outlasts the limit (it is then ended).
ProgramResult runProgram(const Command& command, std::chrono::milliseconds limit = std::chrono::minutes(10),
                         const QByteArray& input = {});

/// Splits a stored parameter text at blanks; double quotes group.
QStringList splitArguments(const QString& parameters);

/// Opens a file, a folder or a web or mail address with the application that the desktop has for it: through the
/// program that `KAVREL_OPENER` names, else `xdg-open`. False when the file is missing or there is no opener.
bool openWithDesktop(const QString& target);

} // namespace kavrel
