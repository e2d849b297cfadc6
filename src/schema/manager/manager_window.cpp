#include "schema/manager/manager_window.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/screen.h"
#include "schema/manager/manager_tools.h"
#include "schema/manager/progress_window.h"
#include "schema/manager/upgrade_run.h"
#include "schema/system_data/system_data.h"

#include <QScreen>
#include <QWidget>

namespace kavrel::schema {
namespace {

constexpr auto upgradeCaption = "Kavrel Güncelleme İşlemlerini Yapıyor...";
constexpr auto waitCaption = "İşlem Yapılıyor. Lütfen Bekleyiniz...";
constexpr auto tablesDone = "İşlem Başarı İle Tamamlandı";
constexpr auto upgradeDone = "Güncelleştirme İşlemi Başarı İle Tamamlandı";

/// One button upgrades the database; "Özelleştir" opens the list of tables, to work on some of them.
class TfrmMain final : public Form {
    TupMemoryData& TGuncelle = add<TupMemoryData>("TGuncelle")
                                   .with({
                                       {"Sira", ftInteger},
                                       {"Modul", ftWideString, 20, "Modül"},
                                       {"DosyaNo", ftInteger, 0, "No"},
                                       {"DosyaAdi", ftWideString, 30, "Dosya Adı"},
                                       {"Aciklama", ftWideString, 100, "Açıklama"},
                                       {"ShortName", ftWideString, 20},
                                       {"ModulId", ftInteger},
                                   });
    PopupMenu& pmGuncelleme = add<PopupMenu>("pmGuncelleme");
    PopupMenu& pmIslemler = add<PopupMenu>("pmIslemler");
    TupDBCheckBox& cbYedekAl = add<TupDBCheckBox>("cbYedekAl");
    TupLabel& lblSonuc = add<TupLabel>("lblSonuc");
    int EskiYukseklik = 0;
    bool expertMode = false;

    void define() override {
        Caption = "Database Yönetimi";
        WindowSize = {860, 84};
        defineUpdateMenu();
        defineOperationsMenu();
        layout({
            Toolbar{
                Button{"btnGuncelle", " Veri Tabanını Güncelle", [this] { btnGuncelleClick(); }}
                    .icon("refresh")
                    .hint("Güncelle")
                    .menu(pmGuncelleme),
                Check{cbYedekAl, "Yedek Al"}.value(true),
                Button{"btnTableScript", "Table Script", [this] { databaseAdministration->showTableScripts(*this); }}
                    .hidden(),
                Stretch{},
                Button{"btnIslemler", "İşlemler"}.icon("settings").dropDown(pmIslemler),
                Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"),
            }
                .named("pnlKomut")
                .menu(pmIslemler),
            Pages{Page{"Dosya Listesi", Grid{TGuncelle,
                                             {Column{"Modul"}.width(22), Column{"DosyaNo"}.format("0"),
                                              Column{"DosyaAdi"}.width(30).sorted(), Column{"Aciklama"}.width(50)}}
                                            .named("grdGuncelle")
                                            .readOnly()
                                            .multiSelect()
                                            .fitColumns()
                                            .menu(pmGuncelleme)}}
                .named("pnlGuncelleme")
                .hidden(),
            Inline{
                statusPanel("Sunucu", session().ServerName == "-" ? "Yerel" : session().ServerName),
                statusPanel("Veritabanı", db().address().database),
                statusPanel("Kullanıcı", session().UserCode),
                Label{lblSonuc},
                Stretch{},
            }
                .named("stbdurum"),
        });
        if (databaseAdministration)
            databaseAdministration->addPages(pages(), [this] { return focusedTable(); });
    }

    void defineUpdateMenu() {
        PopupMenu& menu = pmGuncelleme;
        menu.item("mniTumunuSec", "Tümünü Seç", [this] { list().SelectAll(); });
        menu.separator();
        menu.item("mniDosyaGuncelle", "Dosya Güncelle", [this] { updateSelectedTables(false, true); });
        menu.item("mniGelismisGuncelle", "Dosya Güncelle [Gelişmiş]", [this] { rebuildSelectedTables(); });
        menu.separator();
        menu.item("mniXmlYukle", "Xml Dosyalarını Yükle", [this] { loadSystemData(); });
        menu.item("mniGorunumGuncelle", "Görünüm Güncelle", [this] { updateSelectedViews(); });
        menu.separator();
        menu.item("mniXmlDisariVer", "XML Olarak Dışarı Ver",
                  [this] { dataFilePublisher->exportTables(selectedTables()); });
        menu.item("mniXmlDisaridanAl", "XML Olarak Dışarıdan Al", [this] { reloadFocusedTable(); });
        menu.item("mniNotFunctionCreate", "Silinmesin", [this] { updateSelectedTables(false, false); }).hidden();
        menu.item("mniShrink", "Shrink Database", [] { databaseAdministration->shrinkDatabase(); }).hidden();
        menu.separator();
        menu.item("mnuGeneratePatches", " Varsayılan İyilleştirmeler", [this] { PatchesAndGenerateGLobals(); }).Hint =
            "Varsayılan iyileştirmeler \"Veritabanı Güncelle\" sonrası | Otomatik olarak uygulanır.";
        menu.OnPopup += [this] { nameFocusedTableInMenu(); };
    }

    void defineOperationsMenu() {
        PopupMenu& menu = pmIslemler;
        menu.item("miOzellestir", "Özelleştir", [this] { miOzellestirClick(); });
        menu.item("miXmlHazirla", "Xml Hazırla", [this] { dataFilePublisher->prepareDataFiles(*this); });
        menu.item("miYeniNeVar", "Yeni Ne Var Dosyasını Hazırla", [] { dataFilePublisher->writeNews(); });
        menu.separator();
        menu.item("miYedekAl", "Yedek Al", [this] { backUp(); });
        menu.separator();
        menu.item("miDatabaseBakim", "Database Bakım", [] { databaseAdministration->maintainDatabase(); });
        menu.separator();
        menu.item("miIndexleriDuzenle", "İndexleri Düzenle", [] { databaseAdministration->reorganiseIndexes(); });
    }

    Label statusPanel(const QString& title, const QString& value) {
        return Label{TranslateText(title, "frmMain") + " [" + value + ']'}.style(TextStyle::Muted);
    }

    void FormCreate() override {
        Form::FormCreate();
        ListToDosya();
        list().column("Aciklama").Visible = session().LangId != LangEnglish;
        for (Component* component : Components())
            TranslateComponent(*component);
        WriteLog("LogStartup");
        if (hasTables())
            run(waitCaption, {}, [](SchemaUpgrade& upgrade) { upgrade.CreateDefaultFunction(); });
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("F11")) {
            key.swallow();
            exportList();
            return;
        }
        if (!key.is("Ctrl+Alt+Enter"))
            return;
        key.swallow();
        expertMode = true;
        if (databaseAdministration)
            databaseAdministration->enterExpertMode();
    }

    void FormCloseQuery(bool& canClose) override { canClose = Enabled; }

    // The list of tables

    /// To a workbook, by default in the program's folder under the window's caption.
    void exportList() {
        const QString path = dialogs().chooseFile(
            {.kind = FileRequest::Save,
             .filter = "Excel (*.xlsx)",
             .path = QCoreApplication::applicationDirPath() + '/' + QString(Caption()).remove('/') + ".xlsx"});
        if (!path.isEmpty())
            ExportGridToExcel(path, list());
    }

    GridView& list() { return get<TupAdvGrid>("grdGuncelle").view(); }
    TupPageControl& pages() { return get<TupPageControl>("pnlGuncelleme"); }

    void ListToDosya() {
        TGuncelle.Open();
        {
            const Quiet filling(TGuncelle);
            for (int position = 0; const TableDefinition& table : allTables()) {
                const TableModule module = moduleOfTable(table.number);
                TGuncelle.append({{"Sira", position++},
                                  {"Modul", TranslateText(module.name, "frmMain", 0, -1, "ModulAdi")},
                                  {"DosyaNo", table.number},
                                  {"DosyaAdi", table.name},
                                  {"Aciklama", table.description},
                                  {"ShortName", table.kind},
                                  {"ModulId", module.id}});
            }
        }
        list().setFocusedRowIndex(0);
    }

    const TableDefinition* tableAt(int record) { return findTable(list().value(record, "DosyaAdi").toString()); }
    const TableDefinition* focusedTable() { return tableAt(list().focusedRecord()); }

    Tables selectedTables() {
        Tables tables;
        for (const int record : list().selectedRecords())
            tables.push_back(tableAt(record));
        return tables;
    }

    void nameFocusedTableInMenu() {
        const QString table = '\'' + focusedTable()->name + '\'';
        pmGuncelleme.get("mniXmlDisariVer").Caption = selectedTables().size() == 1
                                                          ? table + " Dosyasını Xml Olarak Oluştur"
                                                          : "Seçili Dosyaları Xml Olarak Oluştur";
        pmGuncelleme.get("mniXmlDisaridanAl").Caption = table + " Dosyasını Xmlden Yükle";
    }

    void miOzellestirClick() {
        const bool opening = !pages().Visible;
        pmIslemler.get("miOzellestir").Checked = opening;
        QWidget* window = widget()->window();
        if (opening)
            EskiYukseklik = window->height();
        pages().Visible = opening;

        const QRect screen = window->screen()->availableGeometry();
        if (opening)
            window->move(window->x(), screen.top());
        ProcessMessages();
        window->resize(window->width(), opening ? screen.height() - 100 : EskiYukseklik);
    }

    // Commands

    void btnGuncelleClick() {
        if (MsgSor(pages().Visible ? "Seçili Dosya(lar) Güncellenecek. Eminmisiniz?"
                                   : "Güncelleme İşlemi Başlatılsın mı?",
                   false))
            upgradeEverything();
    }

    void upgradeEverything() {
        UpgradeBackups backups;
        if (cbYedekAl.Checked() && hasTables() && !backUp([&] { return backups.take(); }))
            return;
        list().SelectAll();
        const SystemDataOptions data = takeSystemDataOptions();
        const auto upgrade = [&] {
            ProgressWindow progress(*this, upgradeCaption);
            return upgradeAllDatabases(progress, data);
        };
        if (showOutcome(upgrade(), upgradeDone))
            backups.upgradeSucceeded();
    }

    bool updateSelectedTables(bool Gelismis, bool withFunctions) {
        return run(upgradeCaption, tablesDone, [&, tables = selectedTables()](SchemaUpgrade& upgrade) {
            upgrade.updateTables(tables, Gelismis);
            if (withFunctions)
                upgrade.updateLookupFunctions(tables);
            upgrade.SetupTriggers();
        });
    }

    void rebuildSelectedTables() {
        if (updateSelectedTables(true, true) && selectedTables().size() == allTables().size())
            upgradeEverything();
    }

    void updateSelectedViews() {
        run(upgradeCaption, tablesDone, [tables = selectedTables()](SchemaUpgrade& upgrade) {
            upgrade.updateViews(tables);
            upgrade.SetupTriggers();
        });
    }

    void loadSystemData() {
        run(upgradeCaption, upgradeDone,
            [data = takeSystemDataOptions()](SchemaUpgrade& upgrade) { upgrade.XmlGuncelle(data); });
    }

    /// The expert's choice serves one load. Going on as usual leaves the expert mode, and loads the cheque rules alone;
    /// staying in it loads every file of the list.
    SystemDataOptions takeSystemDataOptions() {
        SystemDataOptions data = systemDataOptions();
        if (std::exchange(expertMode, false)) {
            data.builtIn = false;
            data.everyFile = !MsgSor("XML ler Update Klasöründen yüklenecek Devam Edilsin mi", false);
        }
        return data;
    }

    void reloadFocusedTable() {
        const QString table = focusedTable()->name;
        if (!MsgSor(table + " Dosya Kayıtları Silinip XML Dosyasından Tekrar Oluşacak, eminmisiniz?", false))
            return;
        const QString folder = systemDataOptions().updateFolder;
        Transaction transaction(db());
        if (!XmlFileLoad(db(), folder, table))
            throw Error(folder + table + ".xml dosyası bulunamadı.");
        transaction.commit();
        tellOutcome(tablesDone);
    }

    void PatchesAndGenerateGLobals() {
        run(waitCaption, tablesDone, [](SchemaUpgrade& upgrade) { upgrade.GenerateGlobals(); });
    }

    bool backUp(const std::function<QString()>& backUpNow = YedekAl) {
        try {
            const BusyCursor busy;
            tellOutcome("Yedek alındı: " + QFileInfo(backUpNow()).fileName());
            return true;
        } catch (const Error& error) {
            MsgUyar("Hata Oluştu : " + error.message(), mtError);
            return false;
        }
    }

    /// Runs some steps behind the progress window, and answers whether all of them succeeded.
    bool run(const QString& caption, const QString& success, const std::function<void(SchemaUpgrade&)>& steps) {
        const auto runSteps = [&] {
            ProgressWindow progress(*this, caption);
            SchemaUpgrade upgrade(db(), progress);
            steps(upgrade);
            return upgrade.report();
        };
        return showOutcome(runSteps(), success);
    }

    bool showOutcome(const UpgradeReport& report, const QString& success) {
        if (!report.errors.isEmpty()) {
            const int count = int(report.errors.size());
            tellOutcome(QString("İşlem tamamlanamadı: %1 hata").arg(count), true);
            dialogs().message({.text = report.errors[0],
                               .type = mtError,
                               .details = count > 1 ? report.errors.join('\n') : QString()});
        } else {
            tellOutcome(report.stopped ? "İşlem durduruldu" : success, report.stopped);
        }
        return report.succeeded();
    }

    /// The line beside the server's name: red only for what went wrong or was left undone.
    void tellOutcome(const QString& text, bool trouble = false) {
        lblSonuc.Style = trouble ? TextStyle::Warning : TextStyle::Normal;
        lblSonuc.Caption = text;
    }
};

} // namespace

Owned<> makeManagerWindow() {
    auto window = makeForm<TfrmMain>();
    const FormDeleter deleter = window.get_deleter();
    return {window.release(), deleter};
}

} // namespace kavrel::schema
