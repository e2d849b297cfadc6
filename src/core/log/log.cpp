#include "core/log/log.h"

#include "core/session/session.h"
#include "core/session/workstation.h"
#include "platform/data/change_log.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <atomic>
#include <mutex>

namespace kavrel {
namespace {

constexpr qint64 LargestLog = 1023 * 1024;
constexpr int KeptBackups = 5;
const QString BackupTime = ".yyyy-MM-dd-HH-mm";

std::atomic<int> logSuffix = 0;
std::atomic<qint64> logProcessId = 0;

QString entryPrefix(int number, const QDateTime& now) {
    return QString::number(number).rightJustified(6) + " : " + now.toString("dd.MM.yyyy HH:mm:ss") + "| ";
}

QString runHeader(const QDateTime& now) {
    const QString day = QLocale(QLocale::Turkish).toString(now.date(), "yyyy-MM-dd dddd");
    return "\r\n" + entryPrefix(0, now) + "-------------  " + day + "   -------------\r\n";
}

/// When the backup name is taken the move fails, and the log grows on until the next minute. Only the newest few
/// backups are kept.
void moveAsideWhenFull(const QString& fileName, const QDateTime& now) {
    const QFileInfo log(fileName);
    if (log.size() <= LargestLog ||
        !QFile::rename(fileName, log.dir().filePath(log.completeBaseName() + now.toString(BackupTime) + ".backup.log")))
        return;
    // The names sort as their times do.
    const QString minute = QString(BackupTime).replace(QRegularExpression("[a-zA-Z]"), "?");
    const QStringList backups = log.dir().entryList({log.completeBaseName() + minute + ".backup.log"}, QDir::Files,
                                                    QDir::Name | QDir::Reversed);
    for (const QString& old : backups.mid(KeptBackups))
        QFile::remove(log.dir().filePath(old));
}

/// A log tells what the user did and saw, so it is the user's alone.
void append(const QString& fileName, const QString& text) {
    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile file(fileName);
    if (!file.open(QIODevice::Append, OwnerOnly) || file.write(text.toUtf8()) < 0) {
        qWarning().noquote() << text;
        return;
    }
    if ((file.permissions() & ~(OwnerOnly | QFile::ReadUser | QFile::WriteUser)) != 0)
        file.setPermissions(OwnerOnly);
}

} // namespace

void WriteLog(const QString& text) { WriteLogLine(text, LogFileName()); }

void logFailure(const QString& tag, const std::exception& error) {
    const QString text = tag + QString::fromUtf8(error.what());
    WriteLog(text);
    failureLoggedEvent()(text);
}

Event<const QString&>& failureLoggedEvent() {
    static Event<const QString&> event;
    return event;
}

QString LogFileName() {
    const QString folder = dataFolder() + "logs/";
    const QString suffix = logSuffix ? QString::number(logSuffix) + u'_' : QString();
    return (QDir().mkpath(folder) ? folder : dataFolder()) + GetComputerName() + u'_' + GetWindowsUserName() + u'_' +
           suffix + QFileInfo(GetModulePath()).completeBaseName() +
           (logProcessId ? u'_' + QString::number(logProcessId).rightJustified(8, u'0') : QString()) + ".LOG";
}

void WriteLogLine(const QString& text, const QString& fileName) {
    static std::mutex writing;
    static int entries = 0;
    const std::lock_guard lock(writing);

    const QDateTime now = QDateTime::currentDateTime();
    const QString prefix = entryPrefix(++entries, now);
    const QString indented = QString(text).replace("\r\n", "\n").replace("\n", "\r\n" + QString(prefix.size(), u' '));
    moveAsideWhenFull(fileName, now);
    append(fileName, (entries == 1 ? runHeader(now) : QString()) + prefix + indented + "\r\n");
}

void setLogSuffix(int number) { logSuffix = number; }
void setLogProcessId(qint64 processId) { logProcessId = processId; }

void WriteTraceLog(const QString& text) {
    const TfrmFinansLib& state = session();
    append(nativePath(state.UserMenuPath + state.ProgramName + u'_' + state.SessionSpid + ".txt"),
           QDateTime::currentDateTime().toString("dd.MM.yy HH:mm:ss") + "->" + text + "\r\n");
}

} // namespace kavrel
