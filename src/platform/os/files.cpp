#include "platform/os/files.h"

#include "platform/os/code_pages.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kavrel {
namespace {

[[noreturn]] void failToWrite(const QFileDevice& file) {
    throw Error(QString("\"%1\" dosyası yazılamadı: %2").arg(file.fileName(), file.errorString()));
}

QString writablePath(const QString& path) {
    const QString native = nativePath(path);
    ensureFolder(folderOf(native));
    return native;
}

enum class Readers { Usual, OwnerOnly };

void replaceFile(const QString& path, const QByteArray& content, Readers readers) {
    QSaveFile file(writablePath(path));
    if (!file.open(QIODevice::WriteOnly))
        failToWrite(file);
    if (readers == Readers::OwnerOnly && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        failToWrite(file);
    if (file.write(content) != content.size() || !file.commit())
        failToWrite(file);
}

} // namespace

bool fileExists(const QString& path) { return QFileInfo(nativePath(path)).isFile(); }

bool folderExists(const QString& path) { return QFileInfo(nativePath(path)).isDir(); }

QString ensureFolder(const QString& path) {
    const QString native = nativePath(path);
    if (native.isEmpty() || !QDir().mkpath(native))
        throw Error(QString("\"%1\" klasörü oluşturulamadı").arg(path));
    return withTrailingSlash(native);
}

QByteArray readFile(const QString& path) {
    const bool isResource = path.startsWith(":/");
    QFile file(isResource ? path : nativePath(path));
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    if (!file.isOpen() || file.error() != QFile::NoError)
        throw Error(QString("\"%1\" dosyası okunamadı: %2").arg(path, file.errorString()));
    return content;
}

QString readTextFile(const QString& path) { return decodeText(readFile(path)); }

void writeFile(const QString& path, const QByteArray& content) { replaceFile(path, content, Readers::Usual); }

void writePrivateFile(const QString& path, const QByteArray& content) {
    replaceFile(path, content, Readers::OwnerOnly);
}

void appendToFile(const QString& path, const QByteArray& content) {
    QFile file(writablePath(path));
    if (!file.open(QIODevice::Append) || file.write(content) != content.size() || !file.flush())
        failToWrite(file);
}

} // namespace kavrel
