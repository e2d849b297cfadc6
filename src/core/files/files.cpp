#include "core/files/files.h"

#include "core/text/text.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <cstdio>
#include <sys/file.h>

namespace kavrel {

void ForceDirectoriesOrRaise(const QString& folder) {
    if (!QDir().mkpath(nativePath(folder)))
        throw Error(u'"' + folder + "\" klasörü oluşturulamadı");
}

QStringList FindFilesRecursive(const QString& folder, const QString& mask) {
    const QDir directory(nativePath(folder));
    QStringList files;
    for (const QString& name : directory.entryList({mask}, QDir::Files | QDir::Hidden))
        files += directory.filePath(name);
    for (const QString& name : directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        files += FindFilesRecursive(directory.filePath(name), mask);
    return files;
}

qint64 FileSizeByName(const QString& fileName) {
    const QFileInfo file(nativePath(fileName));
    return file.exists() ? file.size() : -1;
}

QDateTime File_GetLastModifiedDate(const QString& fileName) { return QFileInfo(nativePath(fileName)).lastModified(); }

QString DosyaTarihi(const QString& fileName) {
    const QDateTime written = File_GetLastModifiedDate(fileName);
    // A missing file has the date that counts as zero.
    return (written.isValid() ? written : QDateTime(QDate(1899, 12, 30), QTime(0, 0))).toString("dd.MM.yyyy HH:mm");
}

QString RemoveInvalidFileNameChars(QString text) {
    return text.removeIf([](QChar character) { return QStringView(u"/\\:?*<>").contains(character); });
}

QString FileToBase64(const QString& fileName) { return toBase64Lines(readFile(fileName)); }

void SaveTextToFile(const QString& text, const QString& fileName, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Ansi:
        return writeFile(fileName, toCodePage(text));
    case TextEncoding::Utf8:
        return writeFile(fileName, "\xEF\xBB\xBF" + text.toUtf8());
    case TextEncoding::Base64:
        return writeFile(fileName, DecodeBase64ToBytes(text));
    }
}

bool IsFileLocked(const QString& fileName) {
    QFile file(nativePath(fileName));
    if (!file.exists())
        return false;
    return !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || flock(file.handle(), LOCK_EX | LOCK_NB) != 0;
}

bool IsFileInUse(const QString& fileName) { return IsFileLocked(fileName); }

bool WaitForUnlockedFile(const QString& fileName) {
    for (const QDeadlineTimer deadline(std::chrono::seconds(5)); IsFileLocked(fileName); QThread::msleep(20)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

void WriteBytesWhenUnlocked(const QByteArray& bytes, const QString& fileName) {
    if (!WaitForUnlockedFile(fileName))
        throw Error(u'"' + fileName + "\" dosyası başka bir program tarafından kullanılıyor.");
    writeFile(fileName, bytes);
}

bool CopyFileIfExists(const QString& source, const QString& target) {
    try {
        writeFile(target, readFile(source));
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool MoveFileReplace(const QString& source, const QString& target) {
    const QString from = nativePath(source);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(nativePath(target)).constData()) == 0)
        return true;
    return CopyFileIfExists(from, target) && QFile::remove(from);
}

QString GetWinTempDir() { return scratchFolder(); }

int RunCommandLine(const QString& commandLine, bool wait) {
    const QStringList words = splitArguments(commandLine);
    const Command command{words.value(0), words.mid(1)};
    try {
        if (wait)
            return runProgram(command).exitCode;
        startProgram(command);
        return 0;
    } catch (const Error&) {
        return -1;
    }
}

} // namespace kavrel
