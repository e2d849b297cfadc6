#include "core/session/workstation.h"

#include "core/text/text.h"

#include <QCoreApplication>

#include <pwd.h>
#include <unistd.h>

namespace kavrel {
namespace {

QStringList& commandLine() {
    static QStringList arguments = QCoreApplication::arguments();
    return arguments;
}

} // namespace

QString GetHIDText() {
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
}

QString GetWindowsUserName() {
    // From the account database, not the environment: the domain log-on trusts this name.
    static const QString name = [] {
        const passwd* account = getpwuid(getuid());
        return account ? QString::fromLocal8Bit(account->pw_name) : QString();
    }();
    return name;
}

QString GetModulePath() { return QCoreApplication::applicationFilePath(); }

QString FileVersionString() { return "1.0.0.0"; }

int FindParamIndex(const QString& text) {
    for (int position = 1; position < commandLine().size(); ++position)
        if (TextContains(commandLine()[position], text))
            return position;
    return -1;
}

QString ParamStr(int position) { return commandLine().value(position); }

void setCommandLine(const QStringList& arguments) { commandLine() = arguments; }

} // namespace kavrel
