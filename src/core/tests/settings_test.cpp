#include "core/settings/settings.h"

#include "core/files/files.h"
#include "core/log/log.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"

#include <QThread>
#include <sys/stat.h>

namespace kavrel {
namespace {

class Settings : public testing::Test {
protected:
    ~Settings() override {
        QFile::remove(SettingsFilePath());
        statOpenFilesWith({});
        setCommandLine({"Kavrel"});
        session() = {};
    }
};

TEST_F(Settings, AWriteLeavesTheFileEncryptedPrivateAndComplete) {
    writeFile(SettingsFilePath(), "; not\r\n[DataBase]\r\nServerName = \xFEube\r\nSqlConnectWindows=1\r\n");
    WriteSystemIni("database", "Sube", "7\r\nServerName=sahte");

    EXPECT_FALSE(readFile(SettingsFilePath()).contains("ServerName"));
    EXPECT_FALSE(QFile::permissions(SettingsFilePath()) & (QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(ReadSystemIni("DATABASE", "servername"), "şube");
    EXPECT_TRUE(IniReadBool("DataBase", "SqlConnectWindows"));
    EXPECT_EQ(IniReadInteger("DataBase", "Sube", -1), -1);
}

TEST_F(Settings, AValueFollowsEveryChangeOfTheFile) {
    const QString path = SettingsFilePath();
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    const auto stored = [&](const QByteArray& name, const QDateTime& modified, bool inPlace) {
        const QByteArray content = "[DataBase]\r\nServerName=" + name + "\r\n";
        if (inPlace) {
            QFile file(path);
            ASSERT_TRUE(file.open(QFile::ReadWrite));
            file.write(content);
        } else {
            writeFile(path + ".new", content);
            QFile::remove(path);
            QFile::rename(path + ".new", path);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::ReadWrite) && file.setFileTime(modified, QFile::FileModificationTime));
    };
    stored("bir", longAgo, false);
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName"), "bir");
    // Changed in place to a text of the same length, an hour ago as another workstation's clock tells it.
    stored("iki", longAgo.addSecs(1), true);
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName"), "iki");
    // Replaced by a file of the same length and time.
    stored("uce", longAgo.addSecs(1), false);
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName"), "uce");
    IniWriteString("DataBase", "ServerName", "dort");
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName"), "dort");
    QFile::remove(path);
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "yok");
}

/// On a shared folder the file's times are the file server's, in whole seconds, and its clock is not this
/// workstation's: another workstation's second change of the same size within that second shows the same stamp.
TEST_F(Settings, AChangeWithinTheSameSecondOfAServerWhoseClockIsBehindIsRead) {
    const QString path = SettingsFilePath();
    const qint64 serverSecond = QDateTime::currentSecsSinceEpoch() - 3600;
    int asked = 0;
    statOpenFilesWith([&](int descriptor, struct stat& status) {
        ++asked;
        const int result = ::fstat(descriptor, &status);
        status.st_mtim = status.st_ctim = timespec{.tv_sec = serverSecond, .tv_nsec = 0};
        return result;
    });
    const auto stored = [&](const QByteArray& name) {
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::ReadWrite));
        file.write("[DataBase]\r\nServerName=" + name + "\r\n");
    };
    stored("bir");
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName"), "bir");
    stored("iki");
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName"), "iki");
    EXPECT_GT(asked, 0) << "asked of the open file, which makes the shared folder's client ask its server again";
}

/// A missing file is not looked for in every spelling of its folder at each reading once the folder has stayed as it
/// was; it is read as soon as it comes, in any spelling, and a dangling link to it is followed once it leads to one.
TEST_F(Settings, AFileThatComesWhereItWasMissingIsRead) {
    const QString path = SettingsFilePath();
    const QString lower = folderOf(path) + fileNameOf(path).toLower();
    const QString elsewhere = ensureFolder(GetAppDir() + "elsewhere") + "elsewhere.ini";
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(lower);
        QFile::remove(elsewhere);
    });
    const auto missingAWhile = [&] {
        EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "yok");
        QThread::msleep(2100);
        EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "yok");
        EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "yok");
    };
    QFile::remove(path);
    missingAWhile();
    writeFile(lower, "[DataBase]\r\nServerName=kucuk\r\n");
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "kucuk");
    QFile::remove(lower);
    missingAWhile();
    writeFile(path, "[DataBase]\r\nServerName=buyuk\r\n");
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "buyuk");

    QFile::remove(path);
    ASSERT_TRUE(QFile::link(elsewhere, path));
    missingAWhile();
    writeFile(elsewhere, "[DataBase]\r\nServerName=bagli\r\n");
    EXPECT_EQ(ReadSystemIni("DataBase", "ServerName", "yok"), "bagli");
}

TEST_F(Settings, AFileThatCannotBeReadIsNeverOverwritten) {
    for (const QByteArray& content : {QByteArray("[Program]\r\nA=1"), AesEncryptString("[A]", "başka").toLatin1()}) {
        writeFile(SettingsFilePath(), content);
        EXPECT_THROW(WriteSystemIni("Program", "A", "2"), Error);
        EXPECT_EQ(readFile(SettingsFilePath()), content);
    }
}

TEST_F(Settings, TheProfileSwitchNamesAnotherFile) {
    setCommandLine({"Kavrel", "/profile:KASA.INI"});
    writeSqlPassword("gizli Ş");
    EXPECT_TRUE(fileExists("KASA.INI"));
    EXPECT_FALSE(LoadIniFile("KASA.INI").toText().contains("gizli"));
    SystemIniOku();
    EXPECT_EQ(session().SQLUserPsw, "gizli Ş");
}

TEST_F(Settings, FoldersFollowTheServerProgramFolder) {
    WriteSystemIni("DataBase", "ServerPrgPath", R"(D:\Apps\Program)");
    SystemIniOku();
    EXPECT_EQ(session().RootPath, GetAppDir());

    const QString root = ensureFolder(R"(D:\Apps)");
    ensureFolder(root + "Program");
    SystemIniOku();
    EXPECT_EQ(session().ReportPath, root + "Reports/");
    EXPECT_TRUE(folderExists(root + "Program/eFatura"));
}

TEST(Passwords, IgnoreLetterCaseAndNothingElse) {
    const QString stored = hashPassword("işçi Irmak");
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(passwordMatches(stored, "İŞÇİ ırmak"));
    EXPECT_TRUE(passwordMatches(stored, "IŞÇI irmak"));
    EXPECT_FALSE(passwordMatches(stored, "isci Irmak"));
    EXPECT_FALSE(passwordMatches(stored, ""));
    EXPECT_FALSE(passwordMatches(stored, stored));
    EXPECT_FALSE(passwordMatches(hashPassword(""), "x"));
}

TEST(Log, IndentsFurtherLinesAndMovesAFullFileAside) {
    const QString file = GetAppDir() + "deneme/a.LOG";
    writeFile(file, QByteArray(1047552, 'x'));
    WriteLogLine("dolu", file);
    EXPECT_TRUE(FindFilesRecursive("deneme", "*.backup.log").isEmpty());

    WriteLogLine("bir\r\niki", file);
    EXPECT_EQ(FindFilesRecursive("deneme", "a.*.backup.log").size(), 1);
    EXPECT_THAT(readFile(file).toStdString(),
                testing::MatchesRegex("[ 0-9]{6} : [0-9.]{10} [0-9:]{8}\\| bir\r\n {30}iki\r\n"));
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // Of the earlier backups only the newest five stay, and the logs of other programs are left alone.
    for (const QString minute : {"00", "01", "02", "03", "04", "05", "06"})
        writeFile(GetAppDir() + "deneme/c.2026-12-30-10-" + minute + ".backup.log", "eski");
    writeFile(GetAppDir() + "deneme/cd.2026-12-30-09-00.backup.log", "başka");
    const QString other = GetAppDir() + "deneme/c.LOG";
    writeFile(other, QByteArray(1047552, 'x'));
    WriteLogLine("dolu", other);
    WriteLogLine("yeni", other);
    const QStringList kept = QDir(GetAppDir() + "deneme").entryList({"c.*.backup.log"}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 5) << kept.join(' ').toStdString();
    EXPECT_EQ(kept.first(), "c.2026-12-30-10-03.backup.log");
    EXPECT_TRUE(QFile::exists(GetAppDir() + "deneme/cd.2026-12-30-09-00.backup.log"));
}

TEST(Log, AnEarlierLogReadableByOthersBecomesTheUsersOwn) {
    const QString file = GetAppDir() + "deneme/b.LOG";
    writeFile(file, "eski\r\n");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    WriteLogLine("yeni", file);
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
} // namespace kavrel
