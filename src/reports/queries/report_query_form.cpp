// The visual query builder of a report: the report's query from the database's tables by drag and drop, or as text.
#include "core/messages/dialogs.h"
#include "forms/base/root_form.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/screen.h"
#include "reports/queries/query_wizard.h"
#include "reports/queries/report_query.h"

namespace kavrel {

namespace {

const QString SqlFilter = "SQL Files (*.sql);;Text Files (*.txt);;All Files (*.*)";
const QString DiagramFilter = "INI Files (*.ini);;All Files (*.*)";

class TfrmReportSorgu final : public TfrmUpForm {
public:
    bool YeniRapor = true;
    QString startingSql;

    /// The builder's query; a text that it cannot show goes to the report as it is, without clauses of its own.
    ReportQuery result() const {
        if (!wizard.holdsQuery())
            return {mmSQL.Text()};
        return {wizard.sql(), visualquery::whereScript(wizard.query(), wizard.options.script),
                visualquery::groupByScript(wizard.query()), visualquery::orderByScript(wizard.query()),
                visualquery::havingScript(wizard.query(), wizard.options.script)};
    }

private:
    TupQuery& qryTemp = add<TupQuery>("qryTemp");
    QueryWizard wizard{*this, qryTemp, "mmSQL"};
    MenuItem& mainMenu = add<MenuItem>("MainMenu");
    MenuBar& menuBar = add<MenuBar>("menuBar");
    TupDBMemo& mmSQL = add<TupDBMemo>("mmSQL");
    TupPageControl& pcMain = add<TupPageControl>("pcMain");
    TupPageControl& pcSorgu = add<TupPageControl>("pcSorgu");
    bool mmSQLModified = false;
    bool writingMemo_ = false;

    void define() override {
        Caption = "Görsel Sorgu Sihirbazı";
        WindowSize = {1280, 720};
        defineMenu();
        menuBar.setMenu(mainMenu);
        const auto tableListButton = Button{"btnTabloListesi", "", [this] { toggleTableList(); }}.icon("table");
        layout({
            Item(menuBar),
            Pages{
                Page{"Sorgu Hazırla",
                     Toolbar{
                         Button{"btnSorguYukle", "", [this] { loadSql(); }}.icon("folder").hint("Dosyadan Sorgu Yükle"),
                         Button{"btnSorguSakla", "", [this] { saveSql(); }}.icon("save").hint("Sorguyu Dosyaya Sakla"),
                         Button{"btnCalistir", "", [this] { run(); }}.icon("run").hint("Sorguyu Çalıştır"),
                         Button{"btnTemizle", "", [this] { clear(); }}.icon("new").hint("Sorguyu Temizle"),
                         tableListButton, Stretch{}},
                     Split{
                         Rows{wizard.tree()}.named("pnlTables").weight(2),
                         Pages{Page{"Sorgu Sihirbazı", wizard.builder()}.named("tsBuilder"),
                               Page{"SQL Cümlesi", Memo{mmSQL}.noLabel()}.named("tsSql"),
                               Page{"Sonuç ", Grid{qryTemp}.named("grdResult").readOnly().navigator()}.named("tsSonuc")}
                             .as(pcSorgu)
                             .weight(5)}}
                    .named("tsHazirla")}
                .as(pcMain),
            Buttons{Button{"btnGeri", "&Geri", [this] { back(); }}.hidden(),
                    Button{"btnRaporTasarla", " &Rapor Tasarla", [this] { confirm(); }}.primary(),
                    Button{"btnVazgec", "Vazgeç", [this] { Close(); }}.cancels()},
        });
        get<TabSheet>("tsSonuc").TabVisible = false;
        get<TupAdvGrid>("grdResult").view().AutoColumns = true;
        mmSQL.Monospace = true;
        mmSQL.Properties.OnEditValueChanged += [this](Editor&) {
            if (!writingMemo_)
                mmSQLModified = true;
        };
        pcSorgu.OnPageChanging += [this](TabSheet& to, bool& allow) { allow = leavePage(&to); };
        pcMain.OnChange += [this](TupPageControl&) { menuBar.Visible = pcMain.ActivePageIndex() == 0; };
        wizard.objectAdded = [this] {
            qryTemp.Close();
            get<TabSheet>("tsSonuc").TabVisible = false;
        };
        wizard.removing = [this](int) {
            if (!YeniRapor)
                MessageAbort("Raporda Olan Dosyayı Silemezsiniz?", mtWarning);
        };
        showTableList(true);
        wizard.applyOptions();
        WindowState = wsMaximized;
    }

    void defineMenu() {
        MenuItem& file = mainMenu.item("miDosya", "&Dosya");
        file.item("miBaglan", "Veritabanına &Bağlan...").hidden();
        file.item("miBaglantiKes", "Veritabanı Bağlantısını &Kes...").hidden();
        file.item("miSorguYukle", "&Sorgu Yükle...", [this] { loadSql(); }).shortcut("F3");
        file.item("miSorguSakla", "&Sorguyu Sakla...", [this] { saveSql(); }).shortcut("F2");
        file.separator();
        file.item("miDiagramYukle", "Diagram Yükle...", [this] { loadDiagram(); }).shortcut("Ctrl+F3");
        file.item("miDiagramKaydet", "Diagramı Farklı Kaydet...", [this] { saveDiagram(); }).shortcut("Ctrl+F2");
        file.separator();
        file.item("miCikis", "Çıkış", [this] { Close(); }).shortcut("Alt+X");
        MenuItem& query = mainMenu.item("miSorgu", "&Sorgu");
        query.item("miCalistir", "&Çalıştır", [this] { run(); }).shortcut("F9");
        query.item("miTemizle", "&Temizle", [this] { clear(); });
        query.separator();
        query.item("miSecenekler", "Sorgu Sihirbazı Seçenekleri...", [this] { options(); });
        MenuItem& system = query.item("miSistemTablolari", "Sistem Tablolarını Göster", [this] { fillTree(); });
        system.AutoCheck = true;
        MenuItem& help = mainMenu.item("miYardim", "&Yardım");
        help.item("miHakkinda", "&Hakkında...").shortcut("F1");
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        qryTemp.Close();
        fillTree();
        if (!startingSql.trimmed().isEmpty()) {
            writeMemo(startingSql);
            // A query that the diagram cannot show stays in the memo as it is, where the user can work on it.
            if (!wizard.takeMemo(true) || !wizard.holdsQuery())
                pcSorgu.setActivePage(get<TabSheet>("tsSql"));
        }
    }

    void fillTree() { wizard.fillTree(get<MenuItem>("miSistemTablolari").Checked()); }

    void writeMemo(const QString& text) {
        const Override writing(writingMemo_, true);
        mmSQL.setEditValue(text);
        mmSQLModified = false;
    }

    bool onBuilder() const { return pcSorgu.ActivePage() == &get<TabSheet>("tsBuilder"); }
    bool onSql() const { return pcSorgu.ActivePage() == &get<TabSheet>("tsSql"); }

    /// Brings memo and builder in line as the user leaves one of them; refuses when the memo does not parse.
    bool leavePage(TabSheet* to, bool forRun = false) {
        if (onBuilder() && to != &get<TabSheet>("tsBuilder")) {
            if (wizard.holdsQuery())
                writeMemo(wizard.sql());
            return true;
        }
        if (onSql() && to != &get<TabSheet>("tsSql") && mmSQLModified) {
            mmSQL.commit();
            if (!wizard.takeMemo(forRun))
                return false;
            mmSQLModified = false;
        }
        return true;
    }

    void run() {
        if (!onBuilder() && !onSql())
            return;
        const bool fromBuilder = onBuilder();
        if (!leavePage(nullptr, true))
            return;
        const QString sql = fromBuilder && wizard.holdsQuery() ? wizard.sql() : mmSQL.Text();
        const BusyCursor busy;
        qryTemp.Close();
        qryTemp.sql(sql);
        qryTemp.Open();
        TabSheet& result = get<TabSheet>("tsSonuc");
        result.TabVisible = true;
        pcSorgu.setActivePage(result);
    }

    void clear() {
        wizard.clear();
        writeMemo({});
        qryTemp.Close();
        get<TabSheet>("tsSonuc").TabVisible = false;
    }

    void options() {
        if (askBuilderOptions(wizard.options))
            wizard.applyOptions();
    }

    void toggleTableList() { showTableList(!get<Control>("pnlTables").Visible()); }

    void showTableList(bool shown) {
        get<Control>("pnlTables").Visible = shown;
        get<Control>("btnTabloListesi").Hint = shown ? "Hide table list" : "Show table list";
    }

    void saveSql() {
        const QString file = dialogs().chooseFile({FileRequest::Save, "Save SQL File", SqlFilter, "Sorgu.sql"});
        if (file.isEmpty())
            return;
        if (onBuilder())
            writeMemo(wizard.sql());
        writeFile(file.contains('.') ? file : file + ".sql", mmSQL.Text().toUtf8());
    }

    void loadSql() {
        const QString file = dialogs().chooseFile({FileRequest::Open, "Load SQL File", SqlFilter});
        if (file.isEmpty())
            return;
        writeMemo(QString::fromUtf8(readFile(file)));
        mmSQLModified = onSql();
        if (wizard.takeMemo())
            mmSQLModified = false;
    }

    void saveDiagram() {
        if (!onBuilder())
            return;
        const QString file = dialogs().chooseFile({FileRequest::Save, "Save Diagram", DiagramFilter, "Diagram.ini"});
        if (!file.isEmpty())
            writeFile(file.contains('.') ? file : file + ".ini", visualquery::toIni(wizard.query()).toUtf8());
    }

    void loadDiagram() {
        if (!onBuilder())
            return;
        const QString file = dialogs().chooseFile({FileRequest::Open, "Load Diagram", DiagramFilter});
        if (file.isEmpty())
            return;
        const visualquery::Query diagram = visualquery::fromIni(QString::fromUtf8(readFile(file)));
        // The columns come from the database, as they are now.
        wizard.setSql(visualquery::sqlOf(diagram));
        for (size_t table = 0; table < diagram.tables.size() && table < wizard.query().tables.size(); ++table)
            wizard.query().tables[table].place = diagram.tables[table].place;
        wizard.diagram.refresh();
        writeMemo(wizard.sql());
    }

    void confirm() {
        if (pcMain.ActivePageIndex() == 0) {
            if (!leavePage(nullptr, true))
                return;
            if (result().sql.trimmed().isEmpty())
                return void(MsgUyar("Sorgu Seçiniz.", mtWarning));
        }
        ModalResult = mrOk;
    }

    void back() {
        if (pcMain.ActivePageIndex() > 0)
            pcMain.setActivePageIndex(pcMain.ActivePageIndex() - 1);
        else
            ModalResult = mrCancel;
    }

    void FormCloseQuery(bool& canClose) override {
        TfrmUpForm::FormCloseQuery(canClose);
        if (ModalResult != mrOk && !MsgSor("Sorgu Rapora Aktarılmadan Çıkmak İstediğinize Eminmisiniz?"))
            canClose = false;
    }
};

const RegisterForm<TfrmReportSorgu> registration{"TfrmReportSorgu"};

} // namespace

std::optional<ReportQuery> buildReportQuery(const QString& sql, bool newReport) {
    auto form = makeForm<TfrmReportSorgu>();
    form->YeniRapor = newReport;
    form->startingSql = sql;
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    return form->result();
}

} // namespace kavrel
