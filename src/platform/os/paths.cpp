#include "platform/os/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kavrel {
namespace {

QString privateFolder(const QString& path) {
    if (!QFileInfo::exists(path) && QDir().mkpath(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return withTrailingSlash(path);
}

/// Names typed on a Turkish keyboard and names upper-cased by a program disagree on the dot of the i.
QString foldedName(QString name) { return name.replace(u'İ', u'i').replace(u'ı', u'i').toCaseFolded(); }

QString existingSpelling(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name))
        return name;
    const QString wanted = foldedName(name);
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : QDir(folder).entryList(everything, QDir::Name))
        if (foldedName(entry) == wanted)
            return entry;
    return name;
}

/// The rest of a path below a drive or the network: as on Windows, ".." goes no higher than where it starts.
QString belowRoot(const QString& rest) {
    QStringList names;
    for (const QString& name : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (name == "..") {
            if (!names.isEmpty())
                names.removeLast();
        } else if (name != ".") {
            names << name;
        }
    }
    return names.join(u'/');
}

QString absolutePath(const QString& written) {
    QString path = QString(written).replace(u'\\', u'/');
    if (written.startsWith("\\\\"))
        return dataFolder() + "Network/" + belowRoot(path.mid(2));
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return dataFolder() + "Drives/" + path[0].toUpper() + '/' + belowRoot(path.mid(2));
    return path.startsWith(u'/') ? path : dataFolder() + path;
}

qsizetype nameStart(const QString& path) { return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1; }

} // namespace

QString dataFolder() {
    const QString chosen = qEnvironmentVariable("KAVREL_HOME");
    if (!chosen.isEmpty())
        return privateFolder(QDir(chosen).absolutePath());
    return privateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kavrel");
}

QString nativePath(const QString& path) {
    if (path.isEmpty())
        return {};
    const QString absolute = QDir::cleanPath(absolutePath(path));
    QString found = absolute;
    if (!QFileInfo::exists(absolute)) {
        found.clear();
        for (const QString& name : absolute.split(u'/', Qt::SkipEmptyParts))
            found += '/' + existingSpelling(found + '/', name);
    }
    return nameStart(path) == path.size() ? withTrailingSlash(found) : found;
}

QString folderOf(const QString& path) { return path.left(nameStart(path)); }

QString fileNameOf(const QString& path) { return path.mid(nameStart(path)); }

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty())
        return {};
    QString bare = folder;
    while (bare.endsWith(u'/') || bare.endsWith(u'\\'))
        bare.chop(1);
    return bare + '/';
}

QString safeFileName(const QString& text) {
    static const QRegularExpression reserved(R"([/\\:?*<>|"\x00-\x1f])");
    const QString name = QString(text).remove(reserved).trimmed();
    return name.count(u'.') == name.size() ? "_" : name;
}

QString desktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return withTrailingSlash(QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return withTrailingSlash(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

QString scratchFolder() { return privateFolder(dataFolder() + "Temp"); }

} // namespace kavrel
