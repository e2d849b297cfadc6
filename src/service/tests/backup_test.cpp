#include "core/log/log.h"
#include "core/settings/ini_file.h"
#include "platform/os/files.h"
#include "platform/sql/server/databases.h"
#include "service/tests/service_fixture.h"

#include <QDir>

namespace kavrel::service {
namespace {

class Backups : public ServiceTest {
protected:
    Backups() {
        IniWriteString("Backup", "BackupPath", folder());
        IniWriteString("Backup", "BackupCopyPath", GetAppDir() + "Kopya/");
        IniWriteString("Backup", "BackupTime", "02:30");
        start();
    }
    static QString folder() { return GetAppDir() + "Yedek/"; }
    static QDateTime at(const QString& time) { return QDateTime(today, QTime::fromString(time, "hh:mm:ss")); }

    static inline const QDate today = QDate(2026, 3, 4); // a Wednesday
};

TEST_F(Backups, TheDaysBackupIsTakenOnceAtItsMinuteAndRestores) {
    EXPECT_EQ(service->backupTick(at("02:29:59")), BackupTimer::Outcome::NotDue);
    writeFile(folder() + "CA_" + address().database + ".bak", "last week's");
    ASSERT_EQ(service->backupTick(at("02:30:59")), BackupTimer::Outcome::BackedUp);
    EXPECT_EQ(service->backupTick(at("02:31:59")), BackupTimer::Outcome::NotDue);
    EXPECT_EQ(service->backupTick(at("02:30:30")), BackupTimer::Outcome::DoneToday);

    const QString daily = folder() + "CA_" + address().database + ".bak";
    EXPECT_NE(readFile(daily), "last week's");
    EXPECT_TRUE(fileExists(folder() + "202602_" + address().database + ".bak")) << "the month's file";
    EXPECT_TRUE(fileExists(GetAppDir() + "Kopya/CA_" + address().database + ".bak"));
    EXPECT_TRUE(QDir(folder()).entryList({"*.part"}).isEmpty());
    EXPECT_TRUE(readFile(daily).contains("MEHMET")) << "uncompressed unless the settings ask for it";
    EXPECT_TRUE(readTextFile(LogFileName()).contains("cmdBackup Timeout = 0"));

    const sql::Address restored = sql::withDatabase(address(), address().database + "_geri");
    sql::restoreDatabase(restored, daily);
    const auto dropIt = qScopeGuard([&] { sql::dropDatabase(restored); });
    sql::Connection copy(restored);
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM AUTUSERS").toInt(), count("AUTUSERS"));
    EXPECT_EQ(copy.scalar("SELECT USERCODE FROM AUTUSERS WHERE USERID = 22").toString(), "MEHMET");
}

TEST_F(Backups, TheBackupIsCompressedWhenTheSettingsAskForIt) {
    IniWriteString("Backup", "Backup_Zip", "1");
    service.reset();
    start();
    ASSERT_EQ(service->backupTick(at("02:30:10")), BackupTimer::Outcome::BackedUp);
    EXPECT_FALSE(readFile(folder() + "CA_" + address().database + ".bak").contains("MEHMET"));
}

TEST(BackupTimerRules, AFailedBackupLeavesTheOldFileAndIsTriedAgainThatDay) {
    const QTemporaryDir home;
    const QString folder = home.filePath("Yedek/");
    writeFile(folder + "CA_YOK.bak", "last week's");
    BackupTimer timer;
    timer.setEnabled(true);
    const BackupSettings settings{.folder = folder, .time = "02:30", .mainMachine = "-", .databaseServer = "-"};
    const sql::Address missing{.host = "/nowhere", .database = "YOK"};
    const QDate wednesday(2026, 3, 4);
    EXPECT_EQ(timer.tick(settings, missing, {wednesday, QTime(2, 30)}, "vm"), BackupTimer::Outcome::Failed);
    EXPECT_EQ(readFile(folder + "CA_YOK.bak"), "last week's");
    EXPECT_FALSE(timer.lastBackup().isValid());
    EXPECT_EQ(timer.tick(settings, missing, {wednesday, QTime(2, 40)}, "vm"), BackupTimer::Outcome::NotDue);
    EXPECT_EQ(timer.tick(settings, missing, {wednesday, QTime(2, 45)}, "vm"), BackupTimer::Outcome::Failed)
        << "tried again a quarter of an hour later";
    EXPECT_EQ(timer.tick(settings, missing, {wednesday.addDays(1), QTime(2, 45)}, "vm"), BackupTimer::Outcome::NotDue);

    // Another machine than the main one leaves the backup to it, and stops ticking.
    const BackupSettings elsewhere{.folder = folder, .time = "02:30", .mainMachine = "MUHASEBE"};
    EXPECT_EQ(timer.tick(elsewhere, missing, {wednesday, QTime(2, 30)}, "vm"), BackupTimer::Outcome::NotMainMachine);
    EXPECT_FALSE(timer.enabled());

    BackupTimer unpadded;
    unpadded.setEnabled(true);
    EXPECT_EQ(unpadded.tick({.folder = folder, .time = "2:30"}, missing, {wednesday, QTime(2, 30, 59)}, "vm"),
              BackupTimer::Outcome::Failed)
        << "due, though the database is missing";

    BackupTimer never;
    never.setEnabled(true);
    EXPECT_EQ(never.tick({.folder = folder, .time = "00:00"}, missing, {wednesday, QTime(0, 0)}, "vm"),
              BackupTimer::Outcome::NotDue);
}

TEST(BackupTimerRules, FilesAreNamedByWeekdayAndByTheMonthBefore) {
    EXPECT_EQ(dailyBackupName("KAVREL", QDate(2026, 3, 4)), "CA_KAVREL.bak");
    EXPECT_EQ(dailyBackupName("KAVREL", QDate(2026, 3, 8)), "PR_KAVREL.bak");
    EXPECT_EQ(monthlyBackupName("KAVREL", QDate(2026, 3, 4)), "202602_KAVREL.bak");
    EXPECT_EQ(monthlyBackupName("KAVREL", QDate(2026, 1, 9)), "202512_KAVREL.bak");
}

} // namespace
} // namespace kavrel::service
