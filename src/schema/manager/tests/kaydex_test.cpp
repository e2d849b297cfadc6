#include "schema/manager/installation_key.h"
#include "schema/manager/kaydex.h"

#include "core/session/connection.h"
#include "core/session/database_key.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/sql/server/databases.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/timer.h"
#include "schema/manager/manager_window.h"
#include "schema/manager/upgrade_run.h"
#include "schema/system_data/rowset_file.h"
#include "schema/upgrade/stamp.h"
#include "schema/upgrade/stored_schema.h"
#include "tests/support/schema/installed_database.h"
#include "tests/support/screens/screen_test.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace kavrel::schema {
namespace {

using testing::ElementsAre;

/// The shell's dialog, reduced to its result: the test writes the settings.
class TfrmDatabaseAyarlari final : public Form {
    void define() override { layout({Buttons{OkButton{}, CancelButton{}}}); }
};
const RegisterForm<TfrmDatabaseAyarlari> settingsDialog{"TfrmDatabaseAyarlari"};

class Kaydex : public ScreenTest {
protected:
    Kaydex() { qputenv("KAVREL_HOME", home.path().toUtf8()); }
    ~Kaydex() override {
        db().close();
        useDatabaseKey({});
        session() = {};
        qputenv("KAVREL_HOME", formerHome);
    }

    void configure(const sql::Address& address) {
        IniWriteString("DataBase", "ServerName", address.host + ',' + QString::number(address.port));
        IniWriteString("DataBase", "DatabaseName", address.database);
        IniWriteString("DataBase", "SQLUserName", address.user);
        SystemIniOku();
    }

    Owned<> openOn(const sql::Address& address) {
        configure(address);
        connectTo(address);
        return makeManagerWindow();
    }

    qsizetype backupsIn(const QString& folder) { return QDir(session().RootPath + folder).entryList({"*.dat"}).size(); }
    bool isStamped() { return isUpToDate(db(), stampOfThisProgram().date); }

    QByteArray formerHome = qgetenv("KAVREL_HOME");
    QTemporaryDir home;
};

TEST_F(Kaydex, OnlyTheExactWordRunsUnattended) {
    EXPECT_TRUE(isUnattended({"Dorv", "web"}));
    EXPECT_FALSE(isUnattended({"dorv"}));
    EXPECT_FALSE(isUnattended({"Dorv "}));
}

TEST_F(Kaydex, UnattendedItCreatesTheDatabaseAndFailsAloud) {
    const TestDatabase database;
    sql::dropDatabase(database.address());
    configure(database.address());
    EXPECT_EQ(runUnattended({"--if-needed"}), 0);
    EXPECT_FALSE(sql::databaseExists(database.address())) << "A named server is left to its administrator.";

    ASSERT_EQ(runUnattended({"Dorv"}), 0);
    EXPECT_TRUE(isStamped());
    EXPECT_EQ(backupsIn("Yedek"), 0);

    db().execute("DELETE FROM LASTRUNKAYDM  ALTER TABLE GLBVAT ALTER COLUMN INSERTUSERID NVARCHAR(10)");
    db().execute("UPDATE GLBVAT SET INSERTUSERID = 'ali'");
    EXPECT_NE(runUnattended({"Dorv", "web"}), 0);
    EXPECT_FALSE(isStamped());
    EXPECT_EQ(backupsIn("Yedek"), 1);
    EXPECT_EQ(backupsIn("web/data"), 1);
}

TEST_F(Kaydex, AnInstallationGetsAKeyOfItsOwnAndWhatTheShippedKeyEncipheredIsEncipheredAgain) {
    const TestDatabase database;
    configure(database.address());
    const QString mail = LibEncryptString("posta-şifresi", shippedKey());
    IniWriteString("Mail", "Parola", mail);
    const QString earlier = LibEncryptString("entegrator-şifresi", shippedKey());
    ASSERT_EQ(runUnattended({"Dorv"}), 0);
    db().execute("INSERT INTO EINVENTEGRATOR (UNIID, ENTEGRATORCODE, PASSWORD) VALUES (1, 'E', :P)", earlier);
    // The workstations of an office's server know no file of this one: they keep the keys that they share.
    EXPECT_FALSE(QFile::exists(installationKeyFile()));
    EXPECT_EQ(IniReadString("Mail", "Parola"), mail);

    // An installation on its own database.
    takeInstallationKey(true);
    const QFileInfo key(installationKeyFile());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "only the installation's owner reads it";
    EXPECT_NE(passwordKey(), shippedKey());
    EXPECT_THROW(AesDecryptString(LibEncryptString("yeni"), shippedKey()), Error);
    EXPECT_EQ(LibDecryptString(mail), "posta-şifresi") << "what the shipped key enciphered is still read";
    const auto readAgain = [](const QString& stored, const QString& plain) {
        EXPECT_EQ(LibDecryptString(stored), plain);
        EXPECT_THROW(AesDecryptString(stored, shippedKey()), Error) << "enciphered again under the installation's key";
    };
    readAgain(IniReadString("Mail", "Parola"), "posta-şifresi");
    readAgain(db().scalar("SELECT PASSWORD FROM EINVENTEGRATOR").toString(), "entegrator-şifresi");
    EXPECT_THROW(AesDecryptString(QString::fromLatin1(readFile(SettingsFilePath())), shippedKey()), Error);

    const QByteArray keyText = readFile(installationKeyFile());
    takeInstallationKey(true);
    EXPECT_EQ(readFile(installationKeyFile()), keyText) << "made once";
}

TEST_F(Kaydex, OnAnOfficesServerTheDatabaseGetsAKeyOfItsOwnThatEveryWorkstationReads) {
    const TestDatabase database;
    configure(database.address());
    ASSERT_EQ(runUnattended({"Dorv"}), 0);
    EXPECT_FALSE(storedDatabaseKey().isEmpty()) << "made as the database is installed";
    EXPECT_FALSE(QFile::exists(installationKeyFile()));

    // A database that an earlier build installed: its secrets under the shipped key and under a workstation's own,
    // and a clerk's stored key that the earlier build made of an old hash.
    db().execute("DELETE FROM INSTALLATIONKEY");
    useDatabaseKey({});
    const QString officeKey = "ofisin-anahtari";
    const std::pair<QString, QString> secrets[] = {{"gönderen-şifresi", shippedKey()}, {"ikinci-şifre", officeKey}};
    for (int id = 1; const auto& [plain, key] : secrets)
        db().execute("INSERT INTO EINVENTEGRATOR (UNIID, ENTEGRATORCODE, PASSWORD) VALUES (:ID, 'E', :P)", id++,
                     LibEncryptString(plain, key));
    const QString earlierKey = "$argon2id-scram$" + userPasswordKeyOf(hashPassword("Eski Şifre1")).section('$', 2);
    db().execute("INSERT INTO AUTUSERS (USERID, USERCODE, ROLES, CODE, PASS) VALUES (40, 'ESKI', 0, 1, :P)",
                 earlierKey);
    const auto pass = [] { return db().scalar("SELECT PASS FROM AUTUSERS WHERE USERID = 40").toString(); };

    qputenv("KAVREL_PASSWORD_KEY", officeKey.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("KAVREL_PASSWORD_KEY"); });
    ASSERT_EQ(runUnattended({"Dorv"}), 0);
    const QString key = storedDatabaseKey();
    ASSERT_FALSE(key.isEmpty()) << "the upgrade gives it one";
    EXPECT_NE(key, officeKey);
    EXPECT_EQ(secretsKey(), key);
    const auto stored = [](int id) {
        return db().scalar("SELECT PASSWORD FROM EINVENTEGRATOR WHERE UNIID = :ID", id).toString();
    };
    for (int id = 1; const auto& [plain, former] : secrets)
        EXPECT_EQ(AesDecryptString(stored(id++), key), plain) << "enciphered again under the database's key";
    EXPECT_TRUE(isConvertedPasswordKey(pass())) << "waits for the typed password";
    ASSERT_TRUE(checkUserPassword(40, "Eski Şifre1"));
    const QString fresh = pass();
    EXPECT_TRUE(isUserPasswordKey(fresh));
    takeDatabaseKey();
    EXPECT_EQ(storedDatabaseKey(), key) << "made once";
    EXPECT_EQ(pass(), fresh) << "a key derived since stays fresh";
    const QString written = LibEncryptString("sms-şifresi");

    // Another workstation, with a data folder and a key variable of its own, reads what this one wrote.
    const QTemporaryDir other;
    qputenv("KAVREL_HOME", other.path().toUtf8());
    qputenv("KAVREL_PASSWORD_KEY", "baska-bir-anahtar");
    useDatabaseKey({});
    configure(database.address());
    connectTo(configuredAddress());
    EXPECT_EQ(LibDecryptString(written), "sms-şifresi");
    for (int id = 1; const auto& [plain, former] : secrets)
        EXPECT_EQ(LibDecryptString(stored(id++)), plain);
}

TEST_F(Kaydex, EachPlantOfTheBusinessDatabaseGetsAKeyOfItsOwn) {
    const TestDatabase database, business, plant;
    configure(database.address());
    IniWriteString("DataBase", "BusinessDatabaseName", business.address().database);
    SystemIniOku();
    {
        sql::Connection plants(business.address());
        plants.execute("CREATE TABLE cciPlant (Databasename NVARCHAR(100), ServerName NVARCHAR(100))");
        plants.execute("INSERT INTO cciPlant (Databasename, ServerName) VALUES (:NAME, :SERVER)",
                       plant.address().database, session().ServerName);
    }
    ASSERT_EQ(runUnattended({"Dorv"}), 0);
    sql::Connection upgraded(plant.address());
    const QString key = storedDatabaseKey(upgraded);
    EXPECT_FALSE(key.isEmpty());
    EXPECT_NE(key, storedDatabaseKey());
}

TEST_F(Kaydex, OldBackupsGoOnlyAfterASuccessfulUpgradeAndNeverTheLastOneOfASoundDatabase) {
    const TestDatabase database;
    configure(database.address());
    connectTo(database.address());
    IniWriteString("Backup", "Saklanacak Guncelleme Yedegi", "2");
    const QString folder = ensureFolder(session().RootPath + "Yedek");
    for (const QString& other : {"notlar.dat", "BASKA2026 01 05 10 00 00.dat"}) {
        QFile file(folder + other);
        ASSERT_TRUE(file.open(QFile::WriteOnly));
    }
    const auto upgrade = [](bool succeeds) {
        UpgradeBackups backups;
        const QString file = QFileInfo(backups.take()).fileName();
        if (succeeds)
            backups.upgradeSucceeded();
        return file;
    };
    const auto backups = [&] {
        QStringList names = QDir(folder).entryList({"*.dat"}, QDir::Files, QDir::Time | QDir::Reversed);
        names.removeAll("notlar.dat");
        names.removeAll("BASKA2026 01 05 10 00 00.dat");
        return names;
    };

    // Repeated within a second, as after an interrupted upgrade.
    const QString first = upgrade(true), sound = upgrade(false), halfway = upgrade(false), later = upgrade(false);
    const QString asked = QFileInfo(YedekAl()).fileName();
    EXPECT_EQ(QSet<QString>({first, sound, halfway, later, asked}).size(), 5) << "A backup never replaces another.";
    EXPECT_THAT(backups(), ElementsAre(first, sound, halfway, later, asked))
        << "Nothing goes while upgrades fail, nor with a backup of the menu.";

    const QString mended = upgrade(true);
    EXPECT_THAT(backups(), ElementsAre(sound, asked, mended))
        << "The backup of the database as the first upgrade left it outlives the number kept.";
    const QString next = upgrade(true);
    EXPECT_THAT(backups(), ElementsAre(mended, next));
    EXPECT_TRUE(QFile::exists(folder + "notlar.dat") && QFile::exists(folder + "BASKA2026 01 05 10 00 00.dat"))
        << "The files of the user and of other databases stay.";
}

TEST_F(Kaydex, TheDatabaseNamedInTheSettingsDialogIsCreated) {
    const TestDatabase database;
    sql::dropDatabase(database.address());
    sql::Address unreachable = database.address();
    unreachable.port = 1;
    configure(unreachable);
    expectMessage("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \nVeritabanı sunucusuna bağlanılamadı");
    whenShown("TfrmDatabaseAyarlari", [&](Screen dialog) {
        configure(database.address());
        dialog.click("btnOk");
    });
    ASSERT_TRUE(connectOrAskForSettings());
    EXPECT_TRUE(sql::databaseExists(database.address()));
    EXPECT_EQ(db().address().database, database.address().database);

    configure(unreachable);
    expectMessage("bağlanılamadı");
    whenShown("TfrmDatabaseAyarlari", [](Screen dialog) { dialog.click("btnCancel"); });
    EXPECT_FALSE(connectOrAskForSettings());
}

TEST_F(Kaydex, TheWindowInstallsAnEmptyDatabase) {
    const TestDatabase database;
    const Owned<> window = openOn(database.address());
    Screen screen(*window);

    answer(No).to("Başlatılsın mı");
    screen.click("btnGuncelle");
    EXPECT_FALSE(tableExists(db(), "STOCK"));

    Timer camera;
    camera.OnTimer += [&] {
        Screen(*findForm("frmUpgradeProgress")).screenshot("kaydex_progress");
        camera.stop();
    };
    camera.start(2000);
    answer(Yes).to("Başlatılsın mı");
    screen.click("btnGuncelle");
    EXPECT_EQ(screen.text("lblSonuc"), "Güncelleştirme İşlemi Başarı İle Tamamlandı");
    EXPECT_EQ(window->get<TupLabel>("lblSonuc").Style(), TextStyle::Normal) << "Success is not written as a warning.";
    EXPECT_TRUE(isStamped());
    screen.screenshot("kaydex");
}

TEST_F(Kaydex, TheUpgradeButtonRemovesOldBackupsOnlyOnceItHasSucceeded) {
    InstalledDatabase database;
    const Owned<> window = openOn(database.address());
    Screen screen(*window);
    IniWriteString("Backup", "Saklanacak Guncelleme Yedegi", "1");
    db().execute("ALTER TABLE GLBVAT ALTER COLUMN INSERTUSERID NVARCHAR(10)");
    db().execute("UPDATE GLBVAT SET INSERTUSERID = 'ali'");
    for (int run = 1; run <= 2; ++run) {
        answer(Yes).to("Başlatılsın mı");
        expectMessage("GLBVAT");
        screen.click("btnGuncelle");
        EXPECT_EQ(backupsIn("Yedek"), run) << "A failed upgrade removes no backup.";
    }

    db().execute("UPDATE GLBVAT SET INSERTUSERID = '1'");
    answer(Yes).to("Başlatılsın mı");
    screen.click("btnGuncelle");
    EXPECT_EQ(screen.text("lblSonuc"), "Güncelleştirme İşlemi Başarı İle Tamamlandı");
    EXPECT_EQ(backupsIn("Yedek"), 2) << "The newest, and the one from before the failures.";
}

TEST_F(Kaydex, TheListUpdatesTheSelectedTablesOnly) {
    InstalledDatabase database;
    database.connection().execute("ALTER TABLE ACC DROP COLUMN ACCNAME2  ALTER TABLE ACT DROP COLUMN FAX");
    database.connection().execute("ALTER TABLE ACC ADD OWN INT");
    const Owned<> window = openOn(database.address());
    Screen screen(*window);

    screen.chooseFromMenu("pnlKomut", "Özelleştir");
    EXPECT_EQ(screen.rows("grdGuncelle")[0], "MUHASEBE|901|ACC|Muhasebe Hesap Kartı");
    screen.chooseFromMenu("grdGuncelle", "Dosya Güncelle");
    EXPECT_EQ(screen.text("lblSonuc"), "İşlem Başarı İle Tamamlandı");
    EXPECT_FALSE(AlanYok(db(), "ACC", "ACCNAME2"));
    EXPECT_FALSE(AlanYok(db(), "ACC", "OWN"));
    EXPECT_TRUE(AlanYok(db(), "ACT", "FAX"));
    screen.screenshot("kaydex_tables");

    screen.chooseFromMenu("grdGuncelle", "Dosya Güncelle [Gelişmiş]");
    EXPECT_TRUE(AlanYok(db(), "ACC", "OWN"));

    answer(Yes).to("ACC Dosya Kayıtları Silinip");
    expectMessage("ACC.xml dosyası bulunamadı");
    screen.chooseFromMenu("grdGuncelle", "mniXmlDisaridanAl");
}

TEST_F(Kaydex, AnExpertWhoStaysInTheModeLoadsEveryListedFile) {
    InstalledDatabase database;
    const Owned<> window = openOn(database.address());
    Screen screen(*window);
    const QString folder = session().RootPath + "Update/";
    QDir().mkpath(folder);
    writeFile(folder + "update.xml", writeRowset(db().select("SELECT 'GLBERRORS' AS DOSYAADI")));
    writeFile(folder + "GLBERRORS.xml", writeRowset(db().select("SELECT -7 AS ERRORNUMBER, 'yeni' AS USERMESSAGE")));
    const QString shipped = "SELECT USERMESSAGE FROM GLBERRORS WHERE ERRORNUMBER = -7";

    screen.chooseFromMenu("pnlKomut", "Özelleştir");
    for (const auto& [answered, loaded] : {std::pair{Yes, false}, std::pair{No, true}}) {
        screen.press("Ctrl+Alt+Enter");
        answer(answered).to("XML ler Update Klasöründen yüklenecek");
        screen.chooseFromMenu("grdGuncelle", "Xml Dosyalarını Yükle");
        EXPECT_EQ(db().select(shipped).rows.size(), loaded ? 1u : 0u) << "answered " << answered;
    }
}

} // namespace
} // namespace kavrel::schema
