#include "core/startup/self_update.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

#include <QCryptographicHash>
#include <QDir>

namespace kavrel {
namespace {

constexpr auto Section = "NewVersion";
constexpr auto DefaultUpdater = "UPDATE.EXE";

void announceUpdate(const QString& source) {
    IniWriteString(Section, "Kaynak", source);
    IniWriteString(Section, "Hedef", GetModulePath());
    try {
        const QString serverSettings = folderOf(source) + settingsFileName();
        if (nativePath(serverSettings) == nativePath(SettingsFilePath()))
            return;
        IniWriteString(Section, "Kaynak", source, serverSettings);
        IniWriteString(Section, "Hedef", source, serverSettings);
    } catch (const Error& error) {
        // Workstations may well have no right to write into the server's folder.
        WriteLog("UpdateVersiyon : " + error.message());
    }
}

/// Whoever can write to the share could put any program there, so only a known one runs, from a private copy.
QString checkedCopyOf(const QString& serverUpdater) {
    const QByteArray program = readFile(serverUpdater);
    const QByteArray expected = QByteArray::fromHex(IniReadString(Section, "UpdaterSha256").toLatin1());
    if (QCryptographicHash::hash(program, QCryptographicHash::Sha256) != expected) {
        MsgUyar("Sunucudaki güncelleme programı doğrulanamadığı için çalıştırılmadı:\n" + serverUpdater, mtWarning);
        return {};
    }
    const QString copy = scratchFolder() + DefaultUpdater;
    writePrivateFile(copy, program);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return copy;
}

QString findUpdater(const QString& serverFolder) {
    if (const QString own = nativePath(IniReadString(Section, "Updater", DefaultUpdater)); fileExists(own))
        return own;
    return fileExists(serverFolder + DefaultUpdater) ? checkedCopyOf(serverFolder + DefaultUpdater) : QString();
}

} // namespace

bool UpdateVersiyon(const QString& ExeOnServer) {
    const QFileInfo serverCopy(nativePath(ExeOnServer));
    if (!serverCopy.isFile() || serverCopy.lastModified() <= QFileInfo(GetModulePath()).lastModified())
        return true;
    if (CountRunningInstances(GetModulePath()) > 1)
        MsgUyar("Açık Dorv Uygulaması var Kapatınız.");
    announceUpdate(ExeOnServer);
    const QString updater = findUpdater(folderOf(ExeOnServer));
    if (updater.isEmpty())
        return true;
    startProgram({.program = updater, .folder = GetAppDir()});
    return false;
}

int CountRunningInstances(const QString& executable) {
    const QStringList processes = QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs);
    return int(std::count_if(processes.begin(), processes.end(), [&](const QString& process) {
        return fileNameOf(QFile::symLinkTarget("/proc/" + process + "/exe")) == fileNameOf(executable);
    }));
}

} // namespace kavrel
