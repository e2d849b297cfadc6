#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/screens/window_services.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "forms/dialogs/sql_text_window.h"
#include "forms/library/report_alerts.h"
#include "platform/os/files.h"
#include "platform/ui/forms/forms.h"
#include "reports/designer/template_tree.h"
#include "reports/filters/filter_panel.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"
#include "reports/library/report_lists.h"
#include "reports/library/report_ports.h"
#include "reports/queries/report_query.h"

namespace kavrel {
namespace {

/// The section in which each user keeps the reports that they use most.
constexpr int FrequentReports = 40;

/// What a report is for, in the system's words and the users'. Only the shipped row of a report has them.
class TfrmReportUserHelp final : public TfrmUpForm {
public:
    TupQuery& qryReports =
        add<TupQuery>("qryReports")
            .sql("SELECT * FROM REPORTS WHERE COMPANYID = 0 AND CPERIODID = 0 AND REPORTID = :QREPORTID");
    bool mayEdit = false;

private:
    void define() override {
        Caption = "Rapor Hakkında...";
        WindowSize = {560, 420};
        layout({
            Rows{Group{"Sistem Bilgisi", Memo{"SYSTEMDESCTEXT"}}, Group{"Kullanıcı Notu", Memo{"USERDESCTEXT"}}}.on(
                qryReports),
            Buttons{Button{"BTNDuzelt", "Kayıt Değişikliği", [this] { qryReports.Edit(); }},
                    Button{"BTNKaydet", "Kaydet", [this] { qryReports.Post(); }},
                    Button{"BTNVazgec", "Vazgeç", [this] { qryReports.Cancel(); }},
                    CancelButton{"Kapat"}.named("BTNKapat")},
        });
        sourceOf(qryReports).OnStateChange += [this] { setButtons(); };
    }

    void setButtons() {
        const bool editing = qryReports.editing();
        get<Control>("BTNDuzelt").Enabled = mayEdit && !editing && !qryReports.IsEmpty();
        get<Control>("BTNKaydet").Enabled = editing;
        get<Control>("BTNVazgec").Enabled = editing;
    }

    void FormShow() override {
        sourceOf(qryReports).AutoEdit = false;
        setButtons();
    }

    void FormCloseQuery(bool&) override {
        if (!qryReports.editing())
            return;
        if (MsgSor("Değişiklikler Kayıt Edilsin mi?"))
            qryReports.Post();
        else
            qryReports.Cancel();
    }
};

/// The reports of one section of the menu, with the filter that a run gets.
class TfrmReportClassFast final : public ReportListForm, public ReportScreen {
    TupQuery& qryStdReports = ownQuery("qryStdReports");
    TupQuery& qryUserReps = ownQuery("qryUserReps");
    TupQuery& qryKayitliFiltre =
        ownQuery("qryKayitliFiltre", "SELECT * FROM REPORTFILTERS WHERE REPORTID = :REPORTID AND USERID = :USERID");
    TupQuery& qryTarihce = ownQuery("qryTarihce", R"(
        SELECT * FROM VE_REPORTHISTORY
        WHERE COMPANYID = :COMPANYID AND REPORTWHR = 2 AND REPORTNAME = :REPORTNAME ORDER BY ITEMNO DESC)");
    TupPageControl& pcRaporlar = add<TupPageControl>("pcRaporlar");
    TupPageControl& pcFiltre = add<TupPageControl>("pcFiltre");
    TupDBCheckBox& cbSirketFilter = add<TupDBCheckBox>("cbSirketFilter");
    TupDBCheckBox& cbDonemFilter = add<TupDBCheckBox>("cbDonemFilter");
    TupLabel& memoHakkinda = add<TupLabel>("memoHakkinda");
    FilterPanel filter{*this};
    int ActiveReportId = 0;

    bool onUserPage() const { return pcRaporlar.ActivePageIndex() == 1; }
    TupQuery& ActiveData() override { return onUserPage() ? qryUserReps : qryStdReports; }
    std::optional<ReportQuery> designed_; ///< the query of a new report, until its row is added
    QString subFolder() const override { return onUserPage() ? UserReportFolder : ""; }
    // A standard report is redesigned as the user's own copy.
    bool designsHere() const override { return onUserPage(); }
    QString reportName() { return ActiveData()["REPORTNAME"].AsString(); }

    void define() override {
        Caption = "Görsel Raporlama Aracı";
        Icon = "chart";
        SorgulariHazirla();
        layout({
            reportToolbar(Button{"btnAnaliz", "Ekrana Göster", [this] { analyse(); }}
                              .icon("table")
                              .tag(RightPrint)
                              .disabled(!dynamicAnalysis)),
            Split{
                Rows{Pages{Page{"Standart", reportList(qryStdReports, "grdRapor")},
                           Page{"Kullanıcı Tanımlı", reportList(qryUserReps, "grdKullanici")}.named("tsKullanici")}
                         .as(pcRaporlar),
                     Group{"Rapor Hakkında", Label{memoHakkinda}.wrap().style(TextStyle::Muted)}}
                    .weight(2),
                Pages{
                    Page{"Filtre", filter.layout(),
                         Inline{Check{cbSirketFilter, "Şirket Filtre"}.value(true),
                                Check{cbDonemFilter, "Dönem Filtre"}.value(true), Stretch{}}},
                    Page{"Kayıtlı Filtreler && Tarihçe",
                         Rows{Group{"Kayıtlı Filtreler", Grid{qryKayitliFiltre,
                                                              {{"FILTERID", "Filtre Ref."},
                                                               {"FILTERNAME", "Filtre Adı"},
                                                               {"DESCRIPTION", "Açıklama"},
                                                               {"DEFAULTFILTER", "Öncelikli"}}}
                                                             .readOnly()
                                                             .fitColumns()},
                              Group{"Tarihçe", Grid{qryTarihce,
                                                    {{"TRANSDATE", "Tarih - Saat"},
                                                     {"EMPLOYEENAME", "Personel"},
                                                     {"USERID", "Kullanıcı No"},
                                                     {"WINDOWSUSER", "Kullanıcı"},
                                                     {"MACHINENAME", "Bilgisayar"},
                                                     {"FILTERID", "Filtre Ref."}}}
                                                   .readOnly()
                                                   .fitColumns()}}},
                }
                    .as(pcFiltre)
                    .weight(3),
            },
        });
        get<Control>("btnEkran").Hint = "Baski önizleme";
        get<Control>("btnYazici").Hint = "Yazıcıya Gönder";
        get<Control>("BTNSil").Hint = "Seçili butonu Sil";
        MainPopupMenu.item("miSifre", "Şifrele", [this] { setPassword(); });
        MainPopupMenu.separator();
        MainPopupMenu.item("mniKullanicilaraEkle", "Kullanıcı Tanımlı Raporlara Ekle",
                           [this] { onUserPage() ? removeFromUserList() : copyToUserList(); });
        MainPopupMenu.item("mniWebReporaEkle", "Web Raporlarına Ekle", [this] { copyToWebReports(); });
        MainPopupMenu.item("miSkKullanlanRaporlaraEkle", "Sık Kullanılan Raporlara Ekle", [this] { addToFrequent(); });
        MainPopupMenu.separator();
        MainPopupMenu.item("miUyariOlustur", "Seçili Rapor İçin Uyarı Oluştur..!", [this] { createAlert(); }).Enabled =
            bool(reportAlerts);
        MainPopupMenu.separator();
        MainPopupMenu.item("mniNasilCalisir", "Nasıl Çalışır?", [this] { showHelp(); });
        MainPopupMenu.item("miKullaniciHaklari", "Kullanıcılara Yetki Ver", [this] { editAccess(); }).Visible =
            session().AdminMode;
        MainPopupMenu.item("miRaporuKaldir", "Raporu Listeden Kaldır", [this] { removeFromOwnList(); }).Visible =
            !session().AdminMode;
        // The same as the toolbar's print button, for the report under the mouse.
        MainPopupMenu.item("miYazdir", "Yazdır", [this] { print(true); }).icon("print");
        MainPopupMenu.OnPopup += [this](PopupMenu& menu) {
            menu.get("miSkKullanlanRaporlaraEkle").Visible = Tag != FrequentReports;
            menu.get("miYazdir").Enabled = get<Control>("btnYazici").usable();
        };
        pcRaporlar.OnChange += [this] {
            pcRaporlarChange();
            NewLoadReport();
        };
        pcFiltre.OnChange += [this] { readRecords(); };
    }

    void FormShow() override {
        ReportListForm::FormShow();
        get<TupAdvGrid>("edFiltreKontrol").Menu = &get<PopupMenu>("pmFiltre");
        sourceOf(get<DataSet>("tmpFiltre")).AutoEdit = true;
    }

    Item reportList(TupQuery& list, const QString& name) {
        list.AfterScroll += [this, &list] {
            if (&list == &ActiveData() && !list.editing())
                NewLoadReport();
        };
        list.BeforePost += [&list] { DNTableBeforePostEvent(list); };
        list.AfterPost += [this] { NewLoadReport(); };
        const auto modules = [](GridColumn& column) { LoadModulList(column.Properties); };
        return Grid{list,
                    {Column{"SECTIONORDER", "Sıra No"}.width(7),
                     Column{"REPORTTITLE", "Rapor Başlığı"}.width(36).onButton([this] { chooseTemplate(); }),
                     Column{"REPORTNAME", "Rapor Adı"}.hidden(),
                     Column{"ROOT", "Kaynak"}.choice().with(modules).hidden()}}
            .named(name)
            .fixedRows()
            .fitColumns()
            .onDblClick([this] { MyButtonClick(&get<TupFlatButton>("btnEkran")); });
    }

    /// The row reads another template of the list's folder, whose title it takes where the template has one.
    void chooseTemplate() {
        TupQuery& list = ActiveData();
        const QString folder = ensureFolder(session().ReportPath + subFolder());
        const QString current = reportName();
        const QFileInfo file(SelectOpenFile(folder + current, OpenFilter::Report));
        if (file.filePath().isEmpty())
            return;
        // A row names only the file, so one from elsewhere is brought into the folder.
        if (!fileExists(folder + file.fileName()))
            writeFile(folder + file.fileName(), readFile(file.filePath()));
        if (!list.editing())
            list.Edit();
        list["REPORTNAME"] = file.fileName();
        Report report;
        LoadReportByName(report, subFolder() + file.fileName());
        memoHakkinda.Caption = report.description();
        if (!report.title().isEmpty())
            list["REPORTTITLE"] = report.title();
        if (list["SQLTEXT"].AsString().trimmed().isEmpty())
            list["SQLTEXT"] = report.value("frxRaporSql").toString();
    }

    void SorgulariHazirla() {
        const QString allowed = session().AdminMode ? "" : R"(
            AND REPORTID NOT IN (SELECT REPORTID FROM REPORTUSERSACCESS WHERE USERID = :USERID AND ISNULL(FORMID, 0) = 0))";
        const QString text =
            QString("SELECT * FROM REPORTS WHERE REPORTSECTION = :QRS AND (REPORTSECTION <> %1 OR USERID = :USERID)")
                .arg(FrequentReports) +
            allowed + " AND USRDEF = %1 ORDER BY SECTIONORDER";
        qryStdReports.SQL = text.arg(0);
        qryUserReps.SQL = text.arg(1);
    }

    void GetReports() override {
        qryUserReps.open(ReportSection, session().UserId);
        qryStdReports.open(ReportSection, session().UserId);
        if (!qryUserReps.IsEmpty())
            pcRaporlar.setActivePageIndex(1);
        pcRaporlarChange();
    }

    void pcRaporlarChange() {
        MenuItem& mniKullanicilaraEkle = MainPopupMenu.get("mniKullanicilaraEkle");
        mniKullanicilaraEkle.Caption =
            onUserPage() ? TranslateText("Kullanıcı Tanımlı Raporlardan Sil", Name, Tag, -1, "mniKullanicilaraEkle2")
                         : TranslateText("Kullanıcı Tanımlı Raporlara Ekle", Name, Tag, -1, "mniKullanicilaraEkle1");
        MainPopupMenu.get("mniWebReporaEkle").Visible = !onUserPage();
        SetButtons();
    }

    void NewLoadReport() {
        ActiveReportId = ActiveData().IsEmpty() ? 0 : ActiveData()["REPORTID"].AsInteger();
        memoHakkinda.Caption = "";
        filter.load(0, {});
        SetButtons();
        if (ActiveReportId == 0)
            return;
        readRecords();
        if (findTemplate(subFolder() + reportName()).isEmpty())
            return MesajGosterNoWait("Rapor Dosyası Bulunamadı");
        try {
            const auto report = RaporuYukle();
            memoHakkinda.Caption = report->description();
            filter.load(ActiveReportId, OrgQuerySql(*report));
        } catch (const Error& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + error.message());
        }
    }

    void readRecords() {
        if (pcFiltre.ActivePageIndex() == 0 || ActiveReportId == 0)
            return;
        qryKayitliFiltre.open(ActiveReportId, session().UserId);
        qryTarihce.open(session().CompanyId, reportName());
    }

    std::unique_ptr<Report> RaporuYukle() {
        auto report = std::make_unique<Report>();
        LoadReportByName(*report, subFolder() + reportName());
        return report;
    }

    QString OrgQuerySql(const Report& report) {
        const QString embedded = report.value("frxRaporSql").toString();
        return embedded.isEmpty() ? ActiveData()["SQLTEXT"].AsString() : embedded;
    }

    /// The template afresh, with its values and its query "qrySorgu", which is not opened yet.
    std::unique_ptr<Report> RaporHazirla() {
        auto report = RaporuYukle();
        if (!CheckPassWord(report->password()))
            throw Abort();
        const Filter criteria = filter.criteria();
        const QString RaporFiltre = filterCondition(criteria, filter.fields(), ServerDate());
        const DateRange dates = filteredDates(criteria, filter.fields(), ServerDate());
        // A day that the filter does not give leaves the template's own.
        if (dates.from.isValid())
            report->setValue("edtBaslangicTarih", dates.from);
        if (dates.to.isValid())
            report->setValue("edtBitisTarih", dates.to);
        if (report::NamedObject* shown = report->FindObject("edtFiltre"))
            shown->value =
                shown->kind == "Text" ? describeFilter(criteria, filter.fields()).replace('[', "[[") : RaporFiltre;
        runViewStatement(*report);

        auto& qrySorgu = report->add<TupQuery>("qrySorgu");
        if (const QString own = OrgQuerySql(*report); !own.trimmed().isEmpty()) {
            qrySorgu.SQL =
                runQuery(own, {cbSirketFilter.EditValue().toBool(), cbDonemFilter.EditValue().toBool()}, RaporFiltre);
            report->bind("QRapor", qrySorgu);
        }
        // A preview may outlive this screen, or its choice of report.
        report->OnAfterPrintReport +=
            [screen = Watched(this), id = ActiveReportId, name = reportName(), filterId = filter.ActiveFilterId] {
                if (screen && screen->ActiveReportId == id)
                    screen->filter.LastFiltreKaydet();
                AddReportHistory(name, 0, PrintedFrom::ReportScreen, filterId);
            };
        return report;
    }

    static QString queryOf(const Report& report) { return report.get<TupQuery>("qrySorgu").SQL; }

    /// The chosen report, with the filter as it stands, becomes an alert that runs every day.
    void createAlert() {
        constexpr int AlertListCode = 75;
        if (!GetYetki(AlertListCode, RightMenu))
            MessageAbort("'Rapor Uyarıları Oluştur' Menüsüne Yetkiniz Yok");
        if (ActiveData().IsEmpty())
            return;
        const auto report = RaporHazirla();
        reportAlerts->createReportAlert({.reportId = ActiveData()["REPORTID"].AsInteger(),
                                         .title = ActiveData()["REPORTTITLE"].AsString(),
                                         .fileName = reportName(),
                                         .userDefined = onUserPage(),
                                         .sql = queryOf(*report)});
    }

    /// The template's password is changed as a password that the caller keeps, and the template saved with it.
    /// A standard template is saved as the copy in the report folder, which is then the one that runs.
    void setPassword() {
        requireReport();
        const QString fileName = subFolder() + reportName();
        const auto report = RaporuYukle();
        const Owned<> dialog = makeForm("TfrmSifreDegistir", this);
        auto& kept = roleOf<KeptPasswordScreen>(*dialog);
        kept.GelenSifre = report->password();
        if (dialog->ShowModal() != mrOk)
            return;
        report::Node root = designer::readTree(readFile(findTemplate(fileName)));
        if (passwordMatches(kept.GelenSifre, ""))
            root.attributes.remove("password");
        else
            root.attributes.insert("password", kept.GelenSifre);
        writeFile(session().ReportPath + fileName, designer::writeTree(root));
    }

    void preview() override {
        auto report = RaporHazirla();
        const TMailProperties mail{
            .SQLText = queryOf(*report), .Subject = ActiveData()["REPORTTITLE"].AsString(), .SkipACTAccounts = true};
        try {
            ShowReportWithCaption(std::move(report), mail);
        } catch (const Error& error) {
            WriteLog("ExEkrRap0001 : " + error.message());
            throw;
        }
    }

    void print(bool askPrinter) override {
        requireRight(Tag, RightPrint);
        const auto report = RaporHazirla();
        prepareWithProgress(*report);
        printReport(*report, askPrinter);
    }

    void showSql() override { showSqlText(queryOf(*RaporHazirla())); }

    void analyse() {
        requireRight(Tag, RightPrint);
        const auto report = RaporHazirla();
        dynamicAnalysis->ShowFreeFrom(queryOf(*report), report->title());
    }

    void appendReport(const QString& fileName, const QString& title) override {
        TupQuery& list = ActiveData();
        list.Append();
        list["REPORTID"] = std::max(1, GetMaxId("REPORTS", "REPORTID"));
        list["REPORTSECTION"] = ReportSection;
        list["REPORTNAME"] = fileName;
        list["REPORTTITLE"] = title;
        list["USRDEF"] = onUserPage();
        list["USERID"] = session().UserId;
        TableMaxValue(list, "REPORTS", "SECTIONORDER;REPORTSECTION");
        if (designed_)
            writeQuery(list, *std::exchange(designed_, std::nullopt));
    }

    /// A report's query comes from the visual query builder; an existing report's starts from its own.
    std::optional<QString> queryToDesign(const Report& report, bool isNew) override {
        designed_.reset();
        const auto built = buildReportQuery(isNew ? QString() : OrgQuerySql(report), isNew);
        if (!built) {
            if (ActiveData().editing())
                ActiveData().Cancel();
            return std::nullopt;
        }
        if (isNew)
            designed_ = *built;
        else
            writeQuery(ActiveData(), *built);
        return built->sql;
    }

    static void writeQuery(TupQuery& list, const ReportQuery& query) {
        if (!list.editing())
            list.Edit();
        list["SQLTEXT"] = query.sql;
        list["WHERETEXT"] = query.where;
        list["GROUPBYTEXT"] = query.groupBy;
        list["ORDERBYTEXT"] = query.orderBy;
        list["HAVINGTEXT"] = query.having;
    }

    /// A standard report as the user's own, which they may then redesign. Its template is copied once.
    void copyToUserList() {
        if (qryStdReports.IsEmpty())
            return;
        const QString name = qryStdReports["REPORTNAME"].AsString();
        const bool known = qryUserReps.Locate("REPORTNAME", name);
        if (known && !MsgSor("Bu Rapor Önceden Eklenmiş Eminmisiniz?"))
            return;
        const QString target = ensureFolder(session().ReportPath + UserReportFolder) + QFileInfo(name).fileName();
        if (!fileExists(target) && !findTemplate(name).isEmpty())
            writeFile(target, readFile(findTemplate(name)));
        const QStringList ownKeys = {"REPORTID", "REPORTSECTION", "SECTIONORDER", "USRDEF"};
        known ? qryUserReps.Edit() : qryUserReps.Append();
        qryUserReps.copyRecordFrom(qryStdReports, known ? ownKeys : QStringList{"REPORTID", "SECTIONORDER"});
        qryUserReps["USRDEF"] = true;
        if (!known) {
            qryUserReps["REPORTID"] = std::max(1, GetMaxId("REPORTS", "REPORTID"));
            TableMaxValue(qryUserReps, "REPORTS", "SECTIONORDER;REPORTSECTION");
        }
        qryUserReps.Post();
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }

    /// The row goes; the template stays, for it may serve another row.
    void removeFromUserList() {
        if (!qryUserReps.IsEmpty())
            qryUserReps.Delete();
    }

    /// The folder from which the reporting service serves templates.
    void copyToWebReports() {
        requireReport();
        const QString folder = session().RootPath + "Program/FastServer/reports/";
        if (!folderExists(folder)) {
            MsgUyar("Hedef Kalasör Bulunamadı.( Program\\FastServer\\reports)");
            return;
        }
        const QString target = folder + QFileInfo(reportName()).fileName();
        if (!fileExists(target) && !findTemplate(reportName()).isEmpty())
            writeFile(target, readFile(findTemplate(reportName())));
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }

    /// A row of the user's own section of frequently used reports, which reads the same template.
    void addToFrequent() {
        requireReport();
        TupQuery& list = ActiveData();
        const Values row = list.snapshot();
        list.Append();
        list.restore(row);
        list["REPORTID"] = std::max(1, GetMaxId("REPORTS", "REPORTID"));
        list["REPORTSECTION"] = FrequentReports;
        list["USERID"] = session().UserId;
        TableMaxValue(list, "REPORTS", "SECTIONORDER;REPORTSECTION");
        list.Post();
        list.Requery();
    }

    void requireReport() {
        if (ActiveReportId == 0)
            MessageAbort("Rapor Bulunamadı");
    }

    void showHelp() {
        requireReport();
        const auto help = makeForm<TfrmReportUserHelp>(this);
        help->mayEdit = GetYetki(Tag, RightEdit) && GetYetki(Tag, RightSave);
        help->qryReports.open(ActiveReportId);
        help->ShowModal();
    }

    void deny(int userId) {
        db().execute("INSERT INTO REPORTUSERSACCESS (USERID, REPORTID) VALUES (:USERID, :REPORTID)", userId,
                     ActiveReportId);
    }

    void editAccess() {
        requireReport();
        const QString ofReport = " FROM REPORTUSERSACCESS WHERE REPORTID = :REPORTID";
        const auto denied = askDeniedUsers(idsOf(db().select("SELECT USERID" + ofReport, ActiveReportId)));
        if (!denied)
            return;
        inTransaction([&] {
            db().execute("DELETE" + ofReport, ActiveReportId);
            for (const int user : *denied)
                deny(user);
        });
    }

    void removeFromOwnList() {
        requireReport();
        if (!MsgSor(" Eminmisiniz?"))
            return;
        deny(session().UserId);
        ActiveData().Requery();
        NewLoadReport();
        MesajGosterNoWait("Raporu Tekrar Kullanmak İçin ADMIN Kullanıcısına Başvurun.");
    }
};

const RegisterForm<TfrmReportClassFast> registration{"TfrmReportClassFast"};

} // namespace
} // namespace kavrel
