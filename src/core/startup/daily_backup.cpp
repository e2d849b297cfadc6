#include "core/startup/daily_backup.h"

#include "core/files/files.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/paths.h"
#include "platform/sql/server/databases.h"
#include "platform/ui/application.h"

#include <QFileInfo>

#include <array>

namespace kavrel {
namespace {

constexpr auto Section = "Backup";
constexpr auto AskKey = "Gunluk Yedek Kontrolu Yapilacak(E/H)";

QString backupFolder() { return nativePath(session().RootPath + "Yedek/"); }

bool hasRecentBackup() {
    const QDateTime yesterday = QDate::currentDate().addDays(-1).startOfDay();
    const QStringList files = FindFilesRecursive(backupFolder(), "*.BAK");
    return std::any_of(files.begin(), files.end(),
                       [&](const QString& file) { return QFileInfo(file).lastModified() > yesterday; });
}

} // namespace

void DailyBackupCheck() {
    if (IniReadString(Section, AskKey).isEmpty())
        IniWriteString(Section, AskKey, "E");
    if (IniReadString(Section, AskKey) != "E")
        return;
    if (!MsgSor("Günlük Yedek Kontrolü Yapılsın mı?"))
        return stopDailyBackupCheck();
    if (hasRecentBackup())
        return;
    MsgUyar("Günlük Yedek Bulunamadı Yedek Alınacak.");
    BackupDatabaseToday();
}

void stopDailyBackupCheck() { IniWriteString(Section, AskKey, "H"); }

void BackupDatabaseToday() {
    const QString file = backupFileOf(db().address().database, QDate::currentDate());
    try {
        const BusyCursor busy;
        ForceDirectoriesOrRaise(backupFolder());
        sql::backupDatabase(db().address(), file);
    } catch (const Error& error) {
        WriteLog("BackupDatabaseToday : " + error.message());
        dialogs().message({.text = "Yedek Alımı Sırasında Hata Oluştu.  \rHata : " + error.message(), .type = mtError});
        return;
    }
    dialogs().message({.text = file + " Hedefine Yedek İşlem Başarıyla Tamamlandı.\r Güvenlik ve Risk sebebiyle "
                                      "Server den başka bir ortama yedekleyiniz."});
}

QString backupFileOf(const QString& database, QDate day) {
    static constexpr std::array FromMonday{"PI_", "SI_", "CA_", "PE_", "CU_", "CI_", "PR_"};
    return backupFolder() + safeFileName(FromMonday[day.dayOfWeek() - 1] + database + ".bak");
}

} // namespace kavrel
