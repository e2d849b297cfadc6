#include "core/settings/ini_file.h"

#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <algorithm>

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
    if (!fileExists(fileName))
        return {};
    const QString stored = readTextFile(fileName);
    try {
        return IniFile(plainTextOf(stored));
    } catch (const Error& error) {
        throw Error("Ayar dosyası okunamadı: " + nativePath(fileName) + "\n" + error.message());
    }
}

void SaveIniFile(const IniFile& ini, const QString& fileName) {
    const QByteArray content = AesEncryptString(ini.toText(), settingsKey()).toLatin1();
    // The server's file is read by every workstation, so it keeps the permissions that it has.
    if (nativePath(fileName) == nativePath(SettingsFilePath()))
        writePrivateFile(fileName, content);
    else
        writeFile(fileName, content);
}

} // namespace kavrel
