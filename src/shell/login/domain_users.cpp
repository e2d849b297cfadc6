#include "shell/login/domain_users.h"

#include "core/session/workstation.h"
#include "core/settings/settings.h"

#include <QFile>

namespace kavrel {
namespace {

/// The bit of userAccountControl that marks a disabled account.
constexpr int AccountDisabled = 2;

struct Entry {
    QStringList objectClasses;
    QString accountName;
    int accountControl = 0;
};

/// Reads the entries of an LDIF export; lines that begin with a blank continue the one before.
std::vector<Entry> readEntries(const QByteArray& text) {
    std::vector<Entry> entries;
    Entry entry;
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
            entry.accountName = value.left(255);
        else if (attribute.compare("userAccountControl", Qt::CaseInsensitive) == 0)
            entry.accountControl = value.toInt();
    }
    if (open)
        entries.push_back(entry);
    return entries;
}

} // namespace

QString directoryFile() { return IniReadString("ActiveDirectory", "DizinDosyasi", "").trimmed(); }

QString domainName() { return qEnvironmentVariable("USERDNSDOMAIN").trimmed(); }

int ListDomainUsers(QStringList& names) {
    const QString path = directoryFile();
    if (path.isEmpty() || path == "-")
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const Entry& entry : readEntries(file.readAll())) {
        const bool isUser = entry.objectClasses.contains("user", Qt::CaseInsensitive) &&
                            !entry.objectClasses.contains("computer", Qt::CaseInsensitive);
        if (!isUser || (entry.accountControl & AccountDisabled) || entry.accountName.isEmpty())
            continue;
        names << entry.accountName;
        ++count;
    }
    return count;
}

bool IsDomainUser() {
    QStringList names;
    if (ListDomainUsers(names) <= 0)
        return false;
    return names.contains(GetWindowsUserName(), Qt::CaseInsensitive);
}

} // namespace kavrel
