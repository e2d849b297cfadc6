#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/sql/server/databases.h"
#include "schema/administration/data_files.h"
#include "schema/administration/maintenance.h"
#include "schema/manager/manager_tools.h"
#include "schema/manager/manager_window.h"
#include "schema/manager/upgrade_run.h"
#include "schema/tables/table_definition.h"
#include "tests/support/schema/installed_database.h"
#include "tests/support/screens/screen_test.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>

namespace kavrel::schema {
namespace {

/// Kaydex on an installed database, with the pages behind its table list.
class DatabaseAdministration : public ScreenTest {
protected:
    InstalledDatabase database;
    QByteArray formerHome = qgetenv("KAVREL_HOME");
    QTemporaryDir home;
    QStringList made; ///< databases that a test leaves on the server

    DatabaseAdministration() {
        qputenv("KAVREL_HOME", home.path().toUtf8());
        IniWriteString("DataBase", "ServerName",
                       database.address().host + ',' + QString::number(database.address().port));
        IniWriteString("DataBase", "DatabaseName", database.address().database);
        IniWriteString("DataBase", "SQLUserName", database.address().user);
        SystemIniOku();
        connectTo(database.address());
    }
    ~DatabaseAdministration() override {
        closeAllForms();
        db().close();
        for (const QString& name : made)
            sql::dropDatabase(sql::withDatabase(database.address(), name));
        session() = {};
        qputenv("KAVREL_HOME", formerHome);
    }

    QString stored(const QString& select) { return db().scalar(select).toString(); }
};

TEST_F(DatabaseAdministration, TheConsoleSendsStatementsAsTypedAndFindsColumns) {
    const Owned<> window = makeManagerWindow();
    Screen screen(*window);
    screen.chooseFromMenu("pnlKomut", "Özelleştir");
    db().execute("INSERT INTO GUNCELLE (DOSYAADI) VALUES ('STOCK')");

    window->get<TupPageControl>("pnlGuncelleme").setActivePage(window->get<TabSheet>("tsSqlKomut"));
    EXPECT_EQ(window->get<TupDBMemo>("memoRunSql").EditValue().toString(), "SELECT * FROM ACC");
    // Literals were once sent in capitals, which stored 'KALEM' for 'kalem'.
    screen.fill("memoRunSql", "UPDATE GUNCELLE SET DOSYAADI = 'kalem' WHERE DOSYAADI = 'STOCK'");
    expectMessage("Bu Komut 1 Satırı Etkiledi.");
    screen.click("btnRunSql");
    EXPECT_EQ(stored("SELECT DOSYAADI FROM GUNCELLE"), "kalem");

    screen.fill("memoRunSql", "select DOSYAADI from GUNCELLE");
    screen.click("btnRunSql");
    EXPECT_THAT(screen.rows("grdSonuc"), testing::ElementsAre("kalem"));

    screen.fill("edtAlanAdi", "DOSYAADI");
    screen.click("cbSadeceDosyalar");
    screen.click("btnAlanAra");
    EXPECT_THAT(screen.rows("grdSonuc"), testing::Contains("GUNCELLE|TABLE"));
    screen.screenshot("kaydex_console");

    const QString workbook = home.filePath("tablolar.xlsx");
    answerFile(workbook);
    screen.press("F11");
    EXPECT_GT(QFileInfo(workbook).size(), 0) << "F11 writes the table list to a workbook";

    window->get<TupPageControl>("pnlGuncelleme").setActivePage(window->get<TabSheet>("tsDosyaBilgileri"));
    EXPECT_THAT(window->get<TupDBMemo>("mmDosyaSql").EditValue().toString().toStdString(),
                testing::HasSubstr("CREATE TABLE ACC"));
}

TEST_F(DatabaseAdministration, MaintenanceStopsWhenTheBackupFails) {
    // A file where the backups' folder should be.
    QFile blocker(session().RootPath + "Yedek");
    ASSERT_TRUE(blocker.open(QFile::WriteOnly));
    blocker.close();
    const QString fresh = maintenanceName();
    EXPECT_THROW(maintainConnectedDatabase(), Error);
    EXPECT_FALSE(sql::databaseExists(sql::withDatabase(database.address(), fresh)));
    EXPECT_FALSE(sql::databaseExists(sql::withDatabase(database.address(), "VOV" + fresh)));
    EXPECT_TRUE(db().isOpen());
}

TEST_F(DatabaseAdministration, MaintenanceRebuildsTheDatabaseUnderItsOwnName) {
    db().execute("INSERT INTO GUNCELLE (DOSYAADI) VALUES ('ACC')");
    const QString fresh = maintenanceName();
    const QString kept = maintainConnectedDatabase();
    made << kept;
    EXPECT_EQ(kept, "VOV" + fresh);
    EXPECT_EQ(db().address().database, database.address().database);
    EXPECT_EQ(stored("SELECT DOSYAADI FROM GUNCELLE"), "ACC");
    EXPECT_TRUE(sql::databaseExists(sql::withDatabase(database.address(), kept)));
    EXPECT_FALSE(sql::databaseExists(sql::withDatabase(database.address(), fresh)));
    EXPECT_EQ(QDir(session().RootPath + "Yedek").entryList({"*.dat"}).size(), 1) << "it backs up first";
}

TEST_F(DatabaseAdministration, ACopyARestoreAndTheIndexes) {
    db().execute("INSERT INTO GUNCELLE (DOSYAADI) VALUES ('ACC')");
    const QString name = database.address().database + "_kopya";
    made << name;
    copyConnectedDatabase(name);
    EXPECT_TRUE(sql::databaseExists(sql::withDatabase(database.address(), name)));
    EXPECT_THROW(copyConnectedDatabase(name), Error) << "a copy never replaces another database";

    const QString backup = YedekAl();
    db().execute("DELETE FROM GUNCELLE");
    restoreConnectedDatabase(backup);
    EXPECT_EQ(stored("SELECT DOSYAADI FROM GUNCELLE"), "ACC");

    int steps = 0;
    EXPECT_THAT(rebuildIndexes({.step = [&](int, int, const QString&, const QString&) { ++steps; }}),
                testing::IsEmpty());
    EXPECT_GT(steps, 100);
    steps = 0;
    rebuildIndexes(
        {.goOn = [&] { return steps < 3; }, .step = [&](int, int, const QString&, const QString&) { ++steps; }});
    EXPECT_EQ(steps, 3) << "Vazgeç stops after the current index";
}

TEST_F(DatabaseAdministration, TheShippedTablesAreWrittenWithTheirList) {
    const QStringList written = exportDataFiles({findTable("GLBERRORS"), findTable("UPSYSPARAM")});
    ASSERT_EQ(written.size(), 2);
    for (const QString& file : written)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFile::exists(QFileInfo(written[0]).absolutePath() + "/update.xml"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM GUNCELLE"), "2");
    db().execute("INSERT INTO GLBERRORS (ERRORNUMBER, ERRORMESSAGE) VALUES (9007, 'it''s')");
    const QStringList script = insertScript("GLBERRORS");
    ASSERT_FALSE(script.isEmpty());
    EXPECT_THAT(script.join('\n').toStdString(), testing::HasSubstr("INSERT INTO TMP_GLBERRORS"));
    EXPECT_THAT(script.join('\n').toStdString(), testing::HasSubstr("N'it''s'"));
}

TEST_F(DatabaseAdministration, TheToolWindowsDoTheirWork) {
    const Owned<> window = makeManagerWindow();
    Screen screen(*window);
    screen.chooseFromMenu("pnlKomut", "Özelleştir");
    auto& pages = window->get<TupPageControl>("pnlGuncelleme");
    pages.setActivePage(window->get<TabSheet>("tsDosyaBilgileri"));
    screen.click("btnDosyaSorgula");
    screen.screenshot("kaydex_table_contents");
    pages.setActivePage(window->get<TabSheet>("tsVeritabani"));
    screen.fill("edtKopyaAdi", database.address().database + "_ikinci");
    screen.screenshot("kaydex_database_page");
    made << database.address().database + "_ikinci";
    expectMessage("veritabanı oluşturuldu.");
    screen.click("btnKopyala");
    EXPECT_TRUE(sql::databaseExists(sql::withDatabase(database.address(), made.last())));

    answer(Yes).to("Eminmisiniz");
    // The indexes are rebuilt in one go once the window shows, so it is looked at while it reports its steps.
    whenShown("TfrmIndexDuzenle", [](Screen indexes) {
        QString seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.isEmpty() && indexes.isOpen() && !indexes.text("lblDurum").isEmpty()) {
                seen = indexes.text("lblDurum");
                indexes.screenshot("kaydex_indexes");
            }
        });
        watch.start(0);
        const QDeadlineTimer deadline(120'000);
        while (indexes.isOpen() && !deadline.hasExpired())
            settleEvents();
        EXPECT_THAT(seen.toStdString(), testing::MatchesRegex("[0-9]+ / [0-9]+ .*"));
        EXPECT_FALSE(indexes.isOpen()) << "it closes by itself when every index is built";
    });
    screen.chooseFromMenu("pnlKomut", "İndexleri Düzenle");

    Screen scripts = open("TfrmTableScript");
    scripts.click("ableScript1");
    EXPECT_EQ(scripts.text("lblDurum"), "Table Bitti");
    QFile written(QCoreApplication::applicationDirPath() + "/TableScript.txt");
    ASSERT_TRUE(written.open(QFile::ReadOnly));
    EXPECT_THAT(QString::fromUtf8(written.readAll()).toStdString(), testing::HasSubstr("table GUNCELLE\n    DOSYAADI"));
    scripts.screenshot("kaydex_table_script");

    whenShown("TfrmXmlHazirla", [](Screen publishing) {
        publishing.screenshot("kaydex_xml");
        publishing.click("btnKapat");
    });
    screen.chooseFromMenu("pnlKomut", "Xml Hazırla");
}

TEST_F(DatabaseAdministration, TheHelpDeskNumbersTheErrorAndRecordsItsNumberOnce) {
    QString shown;
    const auto read = [&](Screen desk) {
        shown = desk.form().get<TupDBMemo>("mmHata").EditValue().toString();
        desk.screenshot("help_desk");
        desk.click("btnTamam");
    };
    whenShown("TfrmYardimMasasi", read);
    helpDesk->show(std::out_of_range("Satır 7 yok"));
    EXPECT_THAT(shown.split('\n'),
                testing::ElementsAre("Hata Numarası    : 27", "Hata Sınıfı      : std::out_of_range",
                                     "Açıklama         : Aralık dışı değer hatası.", "Detaylı Açıklama : Satır 7 yok"));
    for (int times = 0; times < 2; ++times) {
        whenShown("TfrmYardimMasasi", read);
        helpDesk->show(Error("Bilinmeyen"));
    }
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("Hata Numarası    : 0"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM GLBERRORS WHERE ERRORNUMBER = 0"), "1");
}

} // namespace
} // namespace kavrel::schema
