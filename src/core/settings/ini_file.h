#pragma once

#include <QList>
#include <QStringList>
#include <functional>

struct stat;

namespace kavrel {

/// The sections and keys of an ini text, in their order. Names are compared without regard to letter case.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& text);

    QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
    /// `fallback` also when the value is not a whole number.
    int ReadInteger(const QString& section, const QString& key, int fallback = 0) const;
    /// "0" is false, every other number true.
    bool ReadBool(const QString& section, const QString& key, bool fallback = false) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    QString toText() const;

private:
    struct Entry {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    QList<Section> sections_;
};

/// Reads a file that is plain, Base64 or encrypted; a missing file is empty. Throws when it cannot be decrypted. What a
/// file held is kept while its size, times and inode stay as they were, which each call asks of the open file, once
/// the program has seen them unchanged for two seconds.
IniFile LoadIniFile(const QString& fileName);

/// How the status of an open settings file is asked, as `fstat` would answer it; empty for `fstat`. Tests stand in with
/// it for the client of a shared folder.
using OpenFileStatus = std::function<int(int descriptor, struct stat& status)>;
void statOpenFilesWith(OpenFileStatus status);

/// Replaces the file in one step, encrypted. The program's own settings file becomes readable by its owner only.
void SaveIniFile(const IniFile& ini, const QString& fileName);

} // namespace kavrel
