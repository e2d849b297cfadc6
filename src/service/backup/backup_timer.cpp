#include "service/backup/backup_timer.h"

#include "core/log/log.h"
#include "core/startup/daily_backup.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/sql/server/databases.h"
#include "service/server/service_log.h"
#include "service/settings/service_settings.h"

#include <QDir>
#include <QFile>

namespace kavrel::service {
namespace {

constexpr int RetryMinutes = 15;

void log(const QString& text) { logKind("Backup", text); }

bool isThisMachine(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    return upper.isEmpty() || upper == "-" || upper == "(LOCAL)" || upper == "LOCALHOST" || upper == "127.0.0.1" ||
           upper.startsWith('/');
}

/// Copies into a temporary file beside the target and renames it, so that the target is old or whole.
void copyReplacing(const QString& source, const QString& target) {
    const QString part = target + ".part";
    QFile::remove(part);
    if (!QFile::copy(source, part))
        throw Error(source + " kopyalanamadı: " + target);
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw Error(target + " yazılamadı.");
    }
}

QString folderWithSlash(QString folder) {
    folder = folder.trimmed();
    return folder.isEmpty() || folder.endsWith('/') || folder.endsWith('\\') ? folder : folder + "/";
}

void copyReports(const QString& backupFolder, const BackupSettings& settings, QDate today) {
    const QString target = backupFolder + "Reports_" + today.toString("ddMM");
    log("[Backup] HedefPath=[" + target + "]");
    try {
        ensureFolder(target);
        log("[Backup] RaporPath=[" + settings.reportFolder + "]");
        const QDir source(nativePath(settings.reportFolder));
        for (const QString& file : source.entryList(QDir::Files))
            copyReplacing(source.filePath(file), nativePath(target) + "/" + file);
    } catch (const std::exception& error) {
        logKind("Hata", "Ex90.0 :" + QString::fromUtf8(error.what()));
    }
}

} // namespace

QString dailyBackupName(const QString& database, QDate day) { return fileNameOf(backupFileOf(database, day)); }

QString monthlyBackupName(const QString& database, QDate day) {
    return day.addMonths(-1).toString("yyyyMM") + "_" + safeFileName(database + ".bak");
}

BackupTimer::Outcome BackupTimer::tick(const BackupSettings& settings, const sql::Address& database,
                                       const QDateTime& now, const QString& computerName) {
    if (!enabled_ || InBackupTimer || settings.folder.trimmed().isEmpty())
        return Outcome::Idle;
    InBackupTimer = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{InBackupTimer};

    try {
        if (database.database.isEmpty()) {
            log("DB Sunucuya Bağlanamadı");
            enabled_ = false;
            return Outcome::NoConnection;
        }
        // "2:30" written by hand is half past two as well.
        const QTime configured = timeOfText(settings.time);
        const QString time = configured.isValid() ? configured.toString("hh:mm") : settings.time.trimmed().left(5);
        if (time.isEmpty() || time == "00:00")
            return Outcome::NotDue;
        // After a failure the day's backup is tried again every quarter of an hour, until one is whole.
        const QTime due = QTime::fromString(time, "hh:mm");
        const bool retry = failedOn == now.date() && due.isValid() && now.time() > due &&
                           (due.secsTo(now.time()) / 60) % RetryMinutes == 0;
        if (now.time().toString("hh:mm") != time && !retry)
            return Outcome::NotDue;
        WriteLog("Now = Native: " + now.time().toString("hh:mm") + ",  Locale: " + settings.time);
        log("Yedeğe Başladı ");

        const QString mainMachine = settings.mainMachine == "-" ? settings.databaseServer : settings.mainMachine;
        if (!isThisMachine(mainMachine) && computerName.left(15).toUpper() != mainMachine.toUpper()) {
            log(computerName + "\r" + (mainMachine.isEmpty() ? " AServerName " : " AlertServer ") + mainMachine);
            enabled_ = false;
            log("BackupTimer Çıktı. Ana makina değil");
            return Outcome::NotMainMachine;
        }
        const QDate today = now.date();
        if (lastBackup_ == today) {
            log("BackupTimer Çıktı. Bu tarihli yedek alındı.");
            return Outcome::DoneToday;
        }

        QString folder = settings.folder;
        if (!folderExists(folder)) {
            try {
                ensureFolder(folder);
            } catch (const Error&) {
                folder = QString(settings.programFolder).replace("/Program", "/Yedek");
            }
        }
        folder = folderWithSlash(folder);
        WriteLog("[Backup] TRY to CreateDir(" + folder + ")");
        ensureFolder(folder);
        const QString daily = nativePath(folder) + dailyBackupName(database.database, today);
        WriteLog("cmdBackup Timeout = 0");
        log("[BACKUP] " + daily);
        try {
            // The weekday's file of last week is replaced only once the new backup is whole.
            sql::backupDatabase(database, daily, settings.compressed);
        } catch (const std::exception& error) {
            WriteLog("[Backup] ExCmd 99.02 :" + QString::fromUtf8(error.what()));
            failedOn = today;
            return Outcome::Failed;
        }
        lastBackup_ = today;
        failedOn = {};

        if (today.day() == 1 && !settings.reportFolder.isEmpty() && folderExists(settings.reportFolder))
            copyReports(folder, settings, today);
        const QString copyFolder = folderWithSlash(settings.copyFolder);
        if (!copyFolder.isEmpty()) {
            const QString copy = nativePath(ensureFolder(copyFolder)) + dailyBackupName(database.database, today);
            WriteLog("[Backup] Copy Backup File : \"" + daily + "\" > \"" + copy + "\"");
            try {
                copyReplacing(daily, copy);
                WriteLog("[Backup] File Copied to > ");
            } catch (const std::exception& error) {
                WriteLog("ExCpyFl0001 : " + QString::fromUtf8(error.what()));
            }
        }
        const QString monthly = nativePath(folder) + monthlyBackupName(database.database, today);
        if (!fileExists(monthly)) {
            copyReplacing(daily, monthly);
            if (!copyFolder.isEmpty()) {
                const QString target = nativePath(copyFolder) + monthlyBackupName(database.database, today);
                WriteLog("[Backup] Kaynak [" + monthly + "] Hedef [" + target + "]");
                copyReplacing(monthly, target);
            }
        }
        log("Yedek Alma İşlemi Tamamlandı Yedek Dosya Yolu : " + folder + fileNameOf(monthly));
        log("BackupTimer Çıktı");
        return Outcome::BackedUp;
    } catch (const std::exception& error) {
        log(" Hata EB.119:" + QString::fromUtf8(error.what()));
        enabled_ = false;
        return Outcome::Failed;
    }
}

} // namespace kavrel::service
