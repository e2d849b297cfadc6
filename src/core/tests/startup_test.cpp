#include "core/startup/startup.h"

#include "core/files/files.h"
#include "core/log/log.h"
#include "core/session/connection.h"
#include "core/session/workstation.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "core/startup/daily_backup.h"
#include "core/startup/self_update.h"
#include "core/text/text.h"
#include "platform/os/paths.h"
#include "platform/sql/server/cluster.h"
#include "platform/sql/server/databases.h"
#include "platform/ui/application.h"
#include "tests/support/company/company_test.h"

#include <QtTest/QTest>

namespace kavrel {
namespace {

constexpr auto BackupKey = "Gunluk Yedek Kontrolu Yapilacak(E/H)";

void setFileTime(const QString& file, const QDateTime& time) {
    QFile opened(nativePath(file));
    ASSERT_TRUE(opened.open(QIODevice::ReadWrite) && opened.setFileTime(time, QFile::FileModificationTime));
}

class StartUp : public CompanyTest {
protected:
    StartUp() {
        writeFile(SettingsFilePath(), settingsText().toUtf8());
        stampDatabase(0);
    }

    QString settingsText() const {
        return Format("[DataBase]\nServerName=%s,%s\nDatabaseName=%s\nSQLUserName=%s\n[Backup]\n%s=H\n",
                      {address().host, QString::number(address().port), address().database, address().user, BackupKey});
    }

    static void stampDatabase(int daysAfterProgram) {
        db().execute("DELETE LASTRUNKAYDM");
        insert("LASTRUNKAYDM",
               {{"NAME", "KAYDEX"},
                {"VERSION", "1.0"},
                {"LASTDATE", QFileInfo(GetModulePath()).lastModified().date().addDays(daysAfterProgram)}});
    }

    /// Runs the program, which closes its main window at once, and connects the test again.
    int start(const QStringList& arguments = {}) {
        setCommandLine(QStringList{"Kavrel"} + arguments);
        steps.clear();
        const int exitCode = ApplicatioRun({
            .logOn = [&] { return (steps += "dialog", true); },
            .makeMainWindow =
                [&] {
                    steps += "main";
                    Owned<> window = makeForm<Form>();
                    later([form = window.get()] { form->Close(); });
                    return window;
                },
            .logOnAutomatically =
                [&](const AutomaticLogOn& user) {
                    steps += user.userCode + u':' + user.password;
                    return user.vouchedByDomain || user.password == "doğru";
                },
            .IsDomainUser = [] { return true; },
        });
        connectTo(address());
        return exitCode;
    }

    QString path() const { return steps.join(u' '); }

    QStringList steps;
};

TEST_F(StartUp, FromEachFormOfTheSettingsFile) {
    const QString plain = settingsText();
    for (const QString& stored : {plain, EncodeBase64Str(plain), AesEncryptString(plain, settingsKey())}) {
        writeFile(SettingsFilePath(), stored.toUtf8());
        EXPECT_EQ(start(), 0);
        EXPECT_EQ(path(), "dialog main");
    }
    writeFile(SettingsFilePath(), "bozuk");
    expectMessage("Ayar dosyası okunamadı");
    EXPECT_EQ(start(), 1);
}

TEST_F(StartUp, TheVersionGateRefusesAnOlderDatabase) {
    stampDatabase(-1);
    expectMessage("Veritabanını Güncelleyiniz");
    EXPECT_EQ(start(), 45);
    EXPECT_EQ(path(), "");
    EXPECT_EQ(start({"/bypasskaydm"}), 0);

    db().execute("DELETE LASTRUNKAYDM");
    expectMessage("Veritabanını Güncelleyiniz");
    EXPECT_EQ(start(), 45);
    db().execute("DROP TABLE LASTRUNKAYDM");
    EXPECT_EQ(start(), 45);
}

TEST_F(StartUp, LogsOnFromTheCommandLineOrTheDomain) {
    db().execute("UPDATE AUTUSERS SET DOMAINUSER = :NAME WHERE USERID = :ID", GetWindowsUserName(), UserId);
    start({"/logon:ALI", "doğru", "/DOMAIN"});
    EXPECT_EQ(path(), "ALI:doğru main");
    start({"/LOGON:ALI", "/logef"});
    EXPECT_EQ(path(), "ALI: dialog main");
    start({"/DOMAIN"});
    EXPECT_EQ(path(), "AYSE: main");
}

TEST_F(StartUp, AFailedConnectionIsToldInTurkishAndLoggedInTheServersWords) {
    const struct {
        const char* key;
        QString value, shown, logged;
    } cases[] = {
        {"DatabaseName", "olmayan", "\"olmayan\" veritabanı açılamadı", "3D000"},
        {"SQLUserName", "kimse", "\"kimse\" kullanıcısı ile oturum açılmasını reddetti", "28000"},
        {"ServerName", address().host + ",1", "Veritabanı sunucusuna bağlanılamadı", ".s.PGSQL.1"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.key);
        writeFile(SettingsFilePath(), settingsText().toUtf8());
        WriteSystemIni("DataBase", failure.key, failure.value);
        expectMessage(failure.shown);
        EXPECT_EQ(start(), 0);
        EXPECT_EQ(path(), "");
        const QString log = readTextFile(LogFileName());
        EXPECT_TRUE(log.contains(failure.logged)) << log.right(300);
    }
}

TEST_F(StartUp, ResetsTheMenuAndDropsStrayTables) {
    const QString layout = session().UserMenuPath + QFileInfo(GetModulePath()).completeBaseName() + "11.ini";
    writeFile(layout, "x");
    db().execute("UPDATE AUTUSERS SET RESETMENU = 1 CREATE TABLE USRUSRXDTL (A INT) CREATE TABLE USRUSRYDTL (A INT)");
    insert("KULLANICIALANLAR", {{"TABLOADI", "USRYDTL"}, {"ALANADI", "A"}});
    start();
    EXPECT_FALSE(fileExists(layout));
    EXPECT_FALSE(db().tableInfo("USRUSRXDTL"));
    EXPECT_TRUE(db().tableInfo("USRUSRYDTL"));
}

TEST_F(StartUp, TheDailyBackupRestores) {
    const QString file = backupFileOf(address().database, QDate::currentDate());
    writeFile(file, "geçen hafta");
    setFileTime(file, QDate::currentDate().addDays(-2).endOfDay());
    WriteSystemIni("Backup", BackupKey, "");
    answer(Yes).to("Günlük Yedek Kontrolü");
    expectMessage("Günlük Yedek Bulunamadı");
    expectMessage("Başarıyla Tamamlandı");
    DailyBackupCheck();

    const sql::Address restored = sql::withDatabase(address(), address().database + "_restored");
    sql::restoreDatabase(restored, file);
    EXPECT_EQ(sql::Connection(restored).scalar("SELECT USERNAME FROM AUTUSERS WHERE USERID = :ID", UserId),
              Value("Ayşe Yılmaz"));
    sql::dropDatabase(restored);

    answer(Yes).to("Günlük Yedek Kontrolü");
    DailyBackupCheck();
    answer(No).to("Günlük Yedek Kontrolü");
    DailyBackupCheck();
    DailyBackupCheck();
    EXPECT_EQ(fileNameOf(backupFileOf("X", QDate(2026, 3, 4))), "CA_X.bak");
}

TEST_F(StartUp, TheServersUpdaterRunsOnlyWithItsCheckSum) {
    const QString onServer = ensureFolder("Sunucu") + "Kavrel";
    const QByteArray updater = "#!/bin/sh\ntouch updated\n";
    writeFile(onServer, "yeni");
    writeFile("Sunucu/UPDATE.EXE", updater);
    setFileTime(onServer, QDateTime::currentDateTime().addDays(1));
    // Whether other instances are running, and are warned of, is not up to this test.
    const Override collecting(session().topluMesajGosterilsin, true);

    EXPECT_TRUE(UpdateVersiyon(onServer));
    EXPECT_TRUE(session().topluMesajList.last().contains("doğrulanamadığı"));
    WriteSystemIni("NewVersion", "UpdaterSha256",
                   QCryptographicHash::hash(updater, QCryptographicHash::Sha256).toHex());
    EXPECT_FALSE(UpdateVersiyon(onServer));
    EXPECT_TRUE(QTest::qWaitFor([] { return fileExists("updated"); }));
    EXPECT_EQ(ReadSystemIni("NewVersion", "Hedef"), GetModulePath());
    EXPECT_EQ(ReadIniFile("Sunucu/SYSTEM.INI", "NewVersion", "Kaynak"), onServer);
}

/// With a server of its own, which the test may stop.
class Reconnecting : public ScreenTest {
protected:
    ~Reconnecting() override {
        disconnectDatabase();
        server.stop();
        session() = {};
    }

    const sql::Cluster server{GetAppDir() + "Ofis", sql::Cluster::Mode::Disposable};
};

TEST_F(Reconnecting, AfterTheServerWasRestartedTheEntriesAreStillThere) {
    const sql::Address office = server.start("ofis");
    sql::createDatabase(office);
    connectTo(office);
    db().execute("CREATE TABLE NOTES (ID INT NOT NULL PRIMARY KEY)");
    TupQuery notes("SELECT * FROM NOTES");
    notes.Append();
    notes["ID"] = 7;

    server.stop();
    whenShown("TfrmConnectionPending", [](Screen dialog) {
        dialog.screenshot("connection_pending");
        dialog.click("btnBaglan");
    });
    whenShown("TfrmConnectionPending", [&](Screen dialog) {
        server.start("ofis");
        dialog.press("Enter");
    });
    expectMessage("Son işleminiz tamamlanmadı");
    const ErrorHandler former = setErrorHandler(AppEventsException);
    EXPECT_FALSE(guarded([&] { notes.Post(); }));
    setErrorHandler(former);

    notes.Post();
    EXPECT_EQ(db().scalar("SELECT ID FROM NOTES"), Value(7));
}

TEST_F(Reconnecting, WithoutAServerThePrivateClusterIsStartedAndStartedAgain) {
    const sql::Cluster own(GetAppDir() + "Database");
    const auto stop = qScopeGuard([&] { own.stop(); });
    SystemIniOku();
    ASSERT_TRUE(Baglan());
    own.stop();
    EXPECT_TRUE(isCheckNoConnection());
    timCheckConnectionTimer();
    EXPECT_FALSE(isCheckNoConnection());
}

} // namespace
} // namespace kavrel
