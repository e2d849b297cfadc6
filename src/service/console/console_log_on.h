#pragma once

#include <QString>
#include <optional>

namespace kavrel::service {

/// Who logged on to the console: an active administrator of the suite. The password stays in memory only, to
/// answer the service's challenge.
struct ConsoleUser {
    QString code;
    QString password;
};

/// Checks the typed user against AUTUSERS; raises with the text for the user when it is refused.
ConsoleUser UserKontrol(const QString& userCode, const QString& password);

/// The user of this run of the console; set by the log-on.
ConsoleUser& consoleUser();

/// Shows the log-on dialog until an administrator logs on; nothing when the user closes it.
std::optional<ConsoleUser> askConsoleUser();

/// The console's own settings file: the computer, the Windows user and the program, in the data folder.
QString consoleSettingsFile();

} // namespace kavrel::service
