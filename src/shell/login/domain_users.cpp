#include "shell/login/domain_users.h"

#include "core/log/log.h"
#include "core/session/workstation.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/error.h"

#include <QFile>

namespace kavrel {
namespace {

const QString Section = "ActiveDirectory";

/// The bit of userAccountControl that marks a disabled account.
constexpr qint64 AccountDisabled = 2;
/// The longest account name that the directory keeps.
constexpr int AccountNameLength = 255;

/// Reads the entries of an LDIF export; lines that begin with a blank continue the one before.
std::vector<DirectoryEntry> readEntries(const QByteArray& text) {
    std::vector<DirectoryEntry> entries;
    DirectoryEntry entry;
    bool open = false;
    QStringList lines;
    for (const QByteArray& raw : text.split('\n')) {
        QString line = QString::fromUtf8(raw).remove('\r');
        if (line.startsWith(' ') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines << line;
    }
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            if (open)
                entries.push_back(entry);
            entry = {};
            open = false;
            continue;
        }
        if (line.startsWith('#'))
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        open = true;
        const QString attribute = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (attribute.compare("objectClass", Qt::CaseInsensitive) == 0)
            entry.objectClasses << value;
        else if (attribute.compare("sAMAccountName", Qt::CaseInsensitive) == 0)
            entry.accountName = value;
        else if (attribute.compare("userAccountControl", Qt::CaseInsensitive) == 0)
            entry.accountControl = value.toLongLong();
    }
    if (open)
        entries.push_back(entry);
    return entries;
}

class FileDirectory final : public Directory {
public:
    explicit FileDirectory(QString path) : path(std::move(path)) {}

    std::vector<DirectoryEntry> people() override {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error("Dizin dosyası okunamadı: " + path);
        return readEntries(file.readAll());
    }

private:
    QString path;
};

bool isEnabledUser(const DirectoryEntry& entry) {
    return entry.objectClasses.contains("user", Qt::CaseInsensitive) &&
           !entry.objectClasses.contains("computer", Qt::CaseInsensitive) &&
           !(entry.accountControl & AccountDisabled) && !entry.accountName.isEmpty();
}

} // namespace

LdapSettings LoadLdapSettings() {
    const IniFile ini = LoadIniFile(SettingsFilePath());
    LdapSettings settings{.server = ini.ReadString(Section, "Sunucu").trimmed(),
                          .base = ini.ReadString(Section, "Taban").trimmed(),
                          .bindName = ini.ReadString(Section, "BaglantiKullanici").trimmed(),
                          .startTls = ini.ReadBool(Section, "StartTLS"),
                          .authorityFile = ini.ReadString(Section, "SertifikaDosyasi").trimmed(),
                          .timeoutSeconds = ini.ReadInteger(Section, "ZamanAsimi", 10)};
    try {
        settings.bindPassword = LibDecryptString(ini.ReadString(Section, "BaglantiParola"), passwordKey());
    } catch (const Error& error) {
        logFailure("ActiveDirectory : ", error);
    }
    return settings;
}

void SaveLdapSettings(const LdapSettings& settings) {
    IniFile ini = LoadIniFile(SettingsFilePath());
    ini.WriteString(Section, "Sunucu", settings.server.trimmed());
    ini.WriteString(Section, "Taban", settings.base.trimmed());
    ini.WriteString(Section, "BaglantiKullanici", settings.bindName.trimmed());
    ini.WriteString(Section, "BaglantiParola", LibEncryptString(settings.bindPassword, passwordKey()));
    ini.WriteString(Section, "StartTLS", QString::number(settings.startTls));
    ini.WriteString(Section, "SertifikaDosyasi", settings.authorityFile.trimmed());
    ini.WriteString(Section, "ZamanAsimi", QString::number(settings.timeoutSeconds));
    SaveIniFile(ini, SettingsFilePath());
}

std::unique_ptr<Directory> makeFileDirectory(const QString& path) { return std::make_unique<FileDirectory>(path); }

QString directoryFile() { return IniReadString(Section, "DizinDosyasi", "").trimmed(); }

std::unique_ptr<Directory> configuredDirectory() {
    LdapSettings server = LoadLdapSettings();
    if (!server.server.isEmpty())
        return makeLdapDirectory(server);
    const QString path = directoryFile();
    if (path.isEmpty() || path == "-")
        return nullptr;
    return makeFileDirectory(path);
}

QString domainName() { return qEnvironmentVariable("USERDNSDOMAIN").trimmed(); }

int ListDomainUsers(QStringList& names) {
    try {
        const std::unique_ptr<Directory> directory = configuredDirectory();
        if (!directory)
            return -1;
        int count = 0;
        for (const DirectoryEntry& entry : directory->people()) {
            if (!isEnabledUser(entry))
                continue;
            names << entry.accountName.left(AccountNameLength);
            ++count;
        }
        return count;
    } catch (const Error& error) {
        // Outside reach of the directory the user is simply not a domain user, and logs in by the form.
        logFailure("ActiveDirectory : ", error);
        return -1;
    }
}

bool IsDomainUser() {
    QStringList names;
    if (ListDomainUsers(names) <= 0)
        return false;
    return names.contains(GetWindowsUserName(), Qt::CaseInsensitive);
}

} // namespace kavrel
