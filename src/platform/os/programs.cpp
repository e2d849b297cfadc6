#include "platform/os/programs.h"

#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kavrel {
namespace {

constexpr int pollMilliseconds = 50;

[[noreturn]] void failToStart(const Command& command) {
    throw Error(QString("\"%1\" programı başlatılamadı.").arg(command.program));
}

void prepare(QProcess& process, const Command& command) {
    const QString program = findProgram(command.program);
    if (program.isEmpty())
        failToStart(command);
    process.setProgram(program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(nativePath(command.folder));
}

bool waitForEnd(QProcess& process, QDeadlineTimer deadline) {
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(pollMilliseconds)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool isAddress(const QString& target) {
    static const QRegularExpression scheme("^(https?://|ftp://|mailto:)", QRegularExpression::CaseInsensitiveOption);
    return target.contains(scheme);
}

} // namespace

QString findProgram(const QString& program) {
    const QFileInfo file(nativePath(program));
    if (file.isFile() && file.isExecutable())
        return file.filePath();
    return !program.isEmpty() && folderOf(program).isEmpty() ? QStandardPaths::findExecutable(program) : QString();
}

qint64 startProgram(const Command& command) {
    QProcess process;
    prepare(process, command);
    qint64 id = 0;
    if (!process.startDetached(&id))
        failToStart(command);
    return id;
}

ProgramResult runProgram(const Command& command, std::chrono::milliseconds limit, const QByteArray& input) {
    QProcess process;
    prepare(process, command);
    process.start();
    if (!process.waitForStarted())
        failToStart(command);
    process.write(input);
    process.closeWriteChannel();
    if (!waitForEnd(process, QDeadlineTimer(limit))) {
        process.kill();
        process.waitForFinished();
        throw Error(QString("\"%1\" programı zamanında bitmedi.").arg(command.program));
    }
    if (process.exitStatus() == QProcess::CrashExit)
        throw Error(QString("\"%1\" programı beklenmedik biçimde sonlandı.").arg(command.program));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QStringList splitArguments(const QString& parameters) { return QProcess::splitCommand(parameters); }

bool openWithDesktop(const QString& target) {
    // An absolute path or an address never begins with "-", so the opener cannot take it for an option.
    const QString argument = isAddress(target) ? target : nativePath(target);
    if (!isAddress(target) && !QFileInfo::exists(argument))
        return false;
    const QString chosen = qEnvironmentVariable("KAVREL_OPENER");
    const QString opener = findProgram(chosen.isEmpty() ? "xdg-open" : chosen);
    return !opener.isEmpty() && QProcess::startDetached(opener, {argument});
}

} // namespace kavrel
