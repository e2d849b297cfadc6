#include "core/settings/ini_file.h"

#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrel {
namespace {

/// What tells a readable settings text from an encoded one.
constexpr auto PlainMark = "[DataBase]";

template <class List>
auto* findNamed(List& list, const QString& name) {
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const auto& item) { return item.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == list.end() ? nullptr : &*found;
}

template <class List>
auto& findOrAdd(List& list, const QString& name) {
    auto* found = findNamed(list, name);
    return found ? *found : list.emplaceBack(typename List::value_type{name, {}});
}

template <class List>
QStringList namesOf(const List& list) {
    QStringList names;
    for (const auto& item : list)
        names += item.name;
    return names;
}

QString oneLine(QString text) { return text.replace(u'\r', u' ').replace(u'\n', u' '); }

QString plainTextOf(const QString& stored) {
    if (stored.contains(PlainMark) || stored.trimmed().isEmpty())
        return stored;
    if (const QByteArray decoded = QByteArray::fromBase64(stored.toLatin1()); decoded.contains(PlainMark))
        return decodeText(decoded);
    try {
        return AesDecryptString(stored, settingsKey());
    } catch (const Error&) {
        // A file that the shipped key enciphered before the installation had a key of its own; its next write
        // enciphers it under the installation's key.
        if (settingsKey() == shippedKey())
            throw;
        return AesDecryptString(stored, shippedKey());
    }
}

/// What the file system tells of a file that every write of it changes: a write in place its size or times, a file
/// replaced its inode.
struct FileStamp {
    qint64 device = 0, inode = 0, size = 0, modified = 0, changed = 0;
    bool operator==(const FileStamp&) const = default;
};

OpenFileStatus& openFileStatus() {
    static OpenFileStatus status;
    return status;
}

/// The stamp of the file, or with `folder` of the folder, as its open descriptor tells it: opening it makes the client
/// of a shared folder ask its server again, where a `stat` of the path may answer from the attributes that it keeps for
/// up to a minute.
std::optional<FileStamp> stampOf(const QString& path, bool folder = false) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    int status = -1;
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0);
    if (const int descriptor = ::open(name.constData(), flags); descriptor >= 0) {
        status = openFileStatus() ? openFileStatus()(descriptor, info) : ::fstat(descriptor, &info);
        ::close(descriptor);
    } else if (errno != ENOENT && errno != ENOTDIR) {
        // A file that this user may not open is told of by its reading.
        status = ::stat(name.constData(), &info);
    }
    if (status != 0 || !(folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)))
        return std::nullopt;
    constexpr qint64 billion = 1'000'000'000;
    return FileStamp{.device = qint64(info.st_dev),
                     .inode = qint64(info.st_ino),
                     .size = qint64(info.st_size),
                     .modified = qint64(info.st_mtim.tv_sec) * billion + info.st_mtim.tv_nsec,
                     .changed = qint64(info.st_ctim.tv_sec) * billion + info.st_ctim.tv_nsec};
}

/// Nanoseconds of this workstation's steady clock.
qint64 steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The files read, each with the stamp that it showed, since when this program has seen that stamp, and, once it has
/// settled, what it held and the key that deciphered it. A file is asked for its stamp at every reading, and read
/// again when that differs: the server's file sits on a shared folder, and another workstation may change it at any
/// time.
///
/// A file system whose times count whole seconds, or two, shows a second change of the same size within that tick
/// with the same stamp. Its times are the file server's, whose clock need not be this workstation's, so a stamp is
/// settled only when this program has seen it for longer than the coarsest tick: any later change falls in a later
/// tick, and shows another stamp.
///
/// A file found missing is missing still while its folder shows the stamp that it showed before the file was last
/// looked for, settled alike: nothing was created, renamed or removed in the folder since, so its name is not looked
/// for again in every spelling of the folder.
class ReadFiles {
public:
    static constexpr qint64 tick = 2'000'000'000;

    /// A folder's stamp as it was seen before a file in it was looked for.
    struct FolderSeen {
        QString folder;
        std::optional<FileStamp> stamp;
        qint64 seen = 0;
    };
    /// Whether the file named `given` is known to be missing still. Where it was missing before, its folder's stamp as
    /// seen now is given back, for the file to be looked for again behind it.
    bool missingStill(const QString& given, std::optional<FolderSeen>& folder) {
        bool settled = false;
        {
            const std::scoped_lock lock(mutex);
            const auto found = missing.find(given);
            if (found == missing.end())
                return false;
            folder.emplace(FolderSeen{.folder = found->second.folder});
            settled = found->second.settled;
        }
        folder->seen = steadyNow();
        folder->stamp = stampOf(folder->folder, true);
        const std::scoped_lock lock(mutex);
        const auto found = missing.find(given);
        return settled && folder->stamp && found != missing.end() && found->second.stamp == *folder->stamp;
    }
    /// The file named `given` was missing after its folder showed its stamp.
    void keepMissing(const QString& given, const FolderSeen& folder) {
        const std::scoped_lock lock(mutex);
        Missing& kept = missing[given];
        if (kept.folder != folder.folder || !(kept.stamp == *folder.stamp))
            kept = Missing{.folder = folder.folder, .stamp = *folder.stamp, .since = folder.seen};
        kept.settled = kept.settled || folder.seen - kept.since > tick;
    }
    void forgetMissing(const QString& given) {
        const std::scoped_lock lock(mutex);
        missing.erase(given);
    }

    std::optional<IniFile> find(const QString& path, const FileStamp& stamp, const QString& key) {
        const std::scoped_lock lock(mutex);
        const auto found = files.find(path);
        if (found == files.end() || !(found->second.stamp == stamp) || found->second.key != key || !found->second.ini)
            return std::nullopt;
        return found->second.ini;
    }

    /// What the file held when it showed `stamp` at `seen` and again once it had been read.
    void keep(const QString& path, const FileStamp& stamp, qint64 seen, const QString& key, const IniFile& ini) {
        const std::scoped_lock lock(mutex);
        Kept& kept = files[path];
        if (!(kept.stamp == stamp) || kept.since == 0)
            kept = Kept{.stamp = stamp, .since = seen};
        if (seen - kept.since > tick) {
            kept.key = key;
            kept.ini = ini;
        }
    }

    void forget(const QString& path) {
        const std::scoped_lock lock(mutex);
        files.erase(path);
    }

private:
    struct Kept {
        FileStamp stamp;
        qint64 since = 0;
        QString key;
        std::optional<IniFile> ini;
    };
    struct Missing {
        QString folder;
        FileStamp stamp;
        qint64 since = 0;
        bool settled = false;
    };
    std::mutex mutex;
    std::map<QString, Kept> files;
    /// By the name as given, of an absolute name only: a relative one follows the data folder.
    std::map<QString, Missing> missing;
};

ReadFiles& readFiles() {
    static ReadFiles files;
    return files;
}

QString absolutePathOf(const QString& fileName) { return QFileInfo(nativePath(fileName)).absoluteFilePath(); }

} // namespace

IniFile::IniFile(const QString& text) {
    Section* section = nullptr;
    for (const QString& untrimmed : text.split(u'\n')) {
        const QString line = untrimmed.trimmed();
        const auto equals = line.indexOf(u'=');
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = &findOrAdd(sections_, line.mid(1, line.size() - 2).trimmed());
        else if (section && equals > 0 && !line.startsWith(u';'))
            findOrAdd(section->entries, line.left(equals).trimmed()).value = line.mid(equals + 1).trimmed();
    }
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const Section* found = findNamed(sections_, section);
    const Entry* entry = found ? findNamed(found->entries, key) : nullptr;
    return entry ? entry->value : fallback;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    bool isNumber = false;
    const int number = ReadString(section, key).toInt(&isNumber);
    return isNumber ? number : fallback;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    findOrAdd(findOrAdd(sections_, oneLine(section)).entries, oneLine(key)).value = oneLine(value);
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    if (Section* found = findNamed(sections_, section))
        found->entries.removeIf([&](const Entry& entry) { return entry.name.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList IniFile::sections() const { return namesOf(sections_); }

QStringList IniFile::keys(const QString& section) const {
    const Section* found = findNamed(sections_, section);
    return found ? namesOf(found->entries) : QStringList();
}

QString IniFile::toText() const {
    QString text;
    for (const Section& section : sections_) {
        text += u'[' + section.name + "]\r\n";
        for (const Entry& entry : section.entries)
            text += entry.name + u'=' + entry.value + "\r\n";
        text += "\r\n";
    }
    return text;
}

IniFile LoadIniFile(const QString& fileName) {
    const bool absolute = fileName.startsWith(u'/');
    std::optional<ReadFiles::FolderSeen> folder;
    if (absolute && readFiles().missingStill(fileName, folder))
        return {};
    const QString path = absolutePathOf(fileName);
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        readFiles().forget(path);
        if (!absolute)
            return {};
        // The folder's stamp is one seen before the file was looked for, so that a file that came since shows in its
        // next stamp: seen first now, where the file was not missing before, and the file looked for once more.
        if (!folder || folder->folder != folderOf(path)) {
            folder.emplace(ReadFiles::FolderSeen{.folder = folderOf(path), .seen = steadyNow()});
            folder->stamp = stampOf(folder->folder, true);
            if (stampOf(absolutePathOf(fileName)))
                return LoadIniFile(fileName);
        }
        // A link to a file elsewhere may come to lead to one with nothing changed in this folder.
        struct stat link {};
        if (folder->stamp && ::lstat(QFile::encodeName(path).constData(), &link) != 0)
            readFiles().keepMissing(fileName, *folder);
        return {};
    }
    if (absolute)
        readFiles().forgetMissing(fileName);
    const qint64 seen = steadyNow();
    const QString key = settingsKey();
    if (std::optional<IniFile> known = readFiles().find(path, *stamp, key))
        return *std::move(known);
    const QString stored = readTextFile(fileName);
    try {
        IniFile ini(plainTextOf(stored));
        // Kept only when nothing changed the file while it was read.
        if (stampOf(path) == stamp)
            readFiles().keep(path, *stamp, seen, key, ini);
        else
            readFiles().forget(path);
        return ini;
    } catch (const Error& error) {
        throw Error("Ayar dosyası okunamadı: " + nativePath(fileName) + "\n" + error.message());
    }
}

void statOpenFilesWith(OpenFileStatus status) { openFileStatus() = std::move(status); }

void SaveIniFile(const IniFile& ini, const QString& fileName) {
    const QByteArray content = AesEncryptString(ini.toText(), settingsKey()).toLatin1();
    readFiles().forget(absolutePathOf(fileName));
    readFiles().forgetMissing(fileName);
    // The server's file is read by every workstation, so it keeps the permissions that it has.
    if (nativePath(fileName) == nativePath(SettingsFilePath()))
        writePrivateFile(fileName, content);
    else
        writeFile(fileName, content);
}

} // namespace kavrel
