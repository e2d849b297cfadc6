#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "forms/base/form_ports.h"
#include "forms/dialogs/sql_text_window.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"
#include "reports/library/report_lists.h"
#include "reports/printing/document_data.h"

namespace kavrel {
namespace {

constexpr int PrintScreenCode = 1'000'000;
constexpr int ProductionSlips = 8023;
constexpr int ReprintRight = 100008;
const QList<int> WarnsOfReprint = {101, 102, 8056};
const QList<int> AsksBeforeReprint = {8021, 8022};
/// Each page of these uses up a printed form, and so a number.
const QList<int> NumbersEachPage = {101, 102, 201, 202};

/// The templates of one form, from which the user previews or prints its current record.
class TfrmReportScr final : public ReportListForm {
public:
    explicit TfrmReportScr(PrintRequest request) : request(std::move(request)) {}

    bool hasReport(const QString& reportName) const { return qryReportsScr.findRow("REPORTNAME", {reportName}) >= 0; }

    void printAtOnce(const QString& reportName, bool previewOnly) {
        if (qryReportsScr.IsEmpty())
            throw Error("Bu ekran için tanımlı bir rapor yok.");
        qryReportsScr.Locate("REPORTNAME", reportName);
        RaporGosterFast(previewOnly, false);
    }

private:
    PrintRequest request;
    TupQuery& qryReportsScr = ownQuery("qryReportsScr");
    TupQuery& qryTarihce = ownQuery("qryTarihce", R"(
        SELECT * FROM VE_REPORTHISTORY
        WHERE COMPANYID = :COMPANYID AND MASTERKEYVALUE = :ID AND REPORTNAME = :REPORTNAME ORDER BY ITEMNO DESC)");
    TupDBCheckBox& cbTarihce = add<TupDBCheckBox>("cbTarihce");

    TupQuery& ActiveData() override { return qryReportsScr; }
    QString reportName() { return qryReportsScr["REPORTNAME"].AsString(); }
    DataSet& document() const { return *request.MasterDataSet; }
    int keyValue() const {
        return request.MasterAutoIncName.isEmpty() ? 0 : document()[request.MasterAutoIncName].AsInteger();
    }

    void define() override {
        Caption = "Rapor Seçimi / Yazdırma";
        WindowSize = {680, 440};
        GetReports();
        const auto showHistory = [this] { get<Control>("pnlTarihce").Visible = cbTarihce.EditValue().toBool(); };
        layout({
            reportToolbar(Separator{}.hidden()),
            Grid{qryReportsScr,
                 {Column{"DESCRIPTION", "Rapor"}.width(36), Column{"REPORTNAME", "Rapor Adı"}.hidden(),
                  Column{"ROOT", "Kaynak"}.choice().hidden(), Column{"USERSDEFAULT", "Varsayılan"}.readOnly()}}
                .named("grdRaporlar")
                .fixedRows()
                .fitColumns()
                .onDblClick([this] { chosenByDoubleClick(); }),
            Check{cbTarihce, "Rapor Yazdırma Tarihçesi Göster"}
                .value(ReadSystemIni("UserInfo", "RaporHistory") == "E")
                .onChange(showHistory),
            Group{"Rapor Basım Tarihçesi", Grid{qryTarihce,
                                                {{"TRANSDATE", "Tarih - Saat"},
                                                 {"EMPLOYEENAME", "Personel"},
                                                 {"WINDOWSUSER", "Kullanıcı"},
                                                 {"MACHINENAME", "Bilgisayar"}}}
                                               .readOnly()
                                               .fitColumns()}
                .named("pnlTarihce"),
        });
        showHistory();
        get<Control>("BTNYeni").Hint = "Yeni Kayıt";
        get<Control>("BTNDuzelt").Hint = "Kayıt Değişikliği";
        LoadModulList(viewOf(qryReportsScr)->column("ROOT").Properties);
        MainPopupMenu.item("miVarsayilan", "Varsayılan Yap", [this] { makeDefault(); });
        MainPopupMenu.item("miSifrele", "Şifrele", [this] { setPassword(); });
        MainPopupMenu.item("miKullaniciHaklari", "Kullanıcılara Yetki Ver", [this] { editAccess(); }).Visible =
            session().AdminMode;
        qryReportsScr.AfterScroll += [this] { readHistory(); };
        qryReportsScr.BeforePost += [this] { DNTableBeforePostEvent(qryReportsScr); };
        readHistory();
        SetButtons();
    }

    void FormClose(TCloseAction& action) override {
        WriteSystemIni("UserInfo", "RaporHistory", cbTarihce.EditValue().toBool() ? "E" : "H");
        ReportListForm::FormClose(action);
    }

    /// A user's own default stands before the form's, and changes nobody else's.
    void GetReports() {
        QString text = R"(
            SELECT R.*, CAST(CASE WHEN U.REPORTNAME IS NULL THEN ISNULL(R.DEFAULTRPT, 0)
                                  WHEN U.REPORTNAME = R.REPORTNAME THEN 1 ELSE 0 END AS BIT) USERSDEFAULT
            FROM REPORTSCR R
            OUTER APPLY (SELECT TOP 1 REPORTNAME FROM USERDEFAULT
                         WHERE ISNULL(COMPANYID, 0) IN (0, :CI) AND USERID = :USERID AND FORMID = R.FORMID
                           AND REPORTNAME <> '' ORDER BY COMPANYID DESC) U
            WHERE R.FORMID = :QFID)";
        if (!session().AdminMode) {
            text +=
                " AND R.REPORTNAME NOT IN (SELECT REPORTNAME FROM REPORTUSERSACCESS WHERE USERID = :USERID AND FORMID = :QFID)"
                " AND ISNULL(R.ROOT, 0) IN " +
                GetModulList();
        }
        qryReportsScr.sql(text + " ORDER BY R.REPORTNAME")
            .open(session().CompanyId, session().UserId, request.formCode);
        qryReportsScr.Locate("USERSDEFAULT", true);
    }

    void readHistory() {
        qryTarihce.open(session().CompanyId, request.MasterAutoIncName.isEmpty() ? Null : keyValue(), reportName());
    }

    void appendReport(const QString& fileName, const QString& title) override {
        qryReportsScr.Append();
        qryReportsScr["FORMID"] = request.formCode;
        qryReportsScr["REPORTNAME"] = fileName;
        qryReportsScr["DESCRIPTION"] = title;
    }

    void chosenByDoubleClick() {
        if (qryReportsScr.State() != dsBrowse || qryReportsScr.IsEmpty())
            return;
        const GridView& view = *viewOf(qryReportsScr);
        view.FocusedColumn() == &view.column("USERSDEFAULT") ? makeDefault() : preview();
    }

    void makeDefault() {
        if (qryReportsScr.IsEmpty())
            return;
        const Values user = {session().CompanyId, session().UserId, request.formCode, reportName()};
        inTransaction([&] {
            db().run(R"(
                DELETE USERDEFAULT WHERE COMPANYID = :CI AND USERID = :USERID AND FORMID = :FORMID
                                     AND REPORTNAME <> '' AND DOCUMENTTYPEID = 0
                INSERT INTO USERDEFAULT (COMPANYID, USERID, FORMID, REPORTNAME, DOCUMENTTYPEID)
                VALUES (:CI, :USERID, :FORMID, :REPORTNAME, 0))",
                     user);
        });
        GetReports();
    }

    /// The password-change dialog asks for the template's current password before it takes a new one.
    void setPassword() {
        requireRight(Tag, RightEdit);
        if (qryReportsScr.IsEmpty())
            return;
        const Owned<> dialog = makeForm("TfrmSifreDegistir", this);
        auto& kept = roleOf<KeptPasswordScreen>(*dialog);
        kept.GelenSifre = qryReportsScr["PASSWORD"].AsString();
        if (dialog->ShowModal() != mrOk)
            return;
        qryReportsScr.Edit();
        qryReportsScr["PASSWORD"] = passwordMatches(kept.GelenSifre, "") ? QString() : kept.GelenSifre;
        qryReportsScr.Post();
    }

    void editAccess() {
        const QString ofTemplate = " FROM REPORTUSERSACCESS WHERE FORMID = :FORMID AND REPORTNAME = :REPORTNAME";
        const auto denied =
            askDeniedUsers(idsOf(db().select("SELECT USERID" + ofTemplate, request.formCode, reportName())));
        if (!denied)
            return;
        inTransaction([&] {
            db().execute("DELETE" + ofTemplate, request.formCode, reportName());
            // These numbers share their column with the ids of menu reports, so they start far above them.
            for (const int user : *denied) {
                db().execute(R"(
                    INSERT INTO REPORTUSERSACCESS (USERID, FORMID, REPORTNAME, REPORTID)
                    SELECT :USERID, :FORMID, :REPORTNAME, ISNULL(MAX(REPORTID), 1000000000) + 1
                    FROM REPORTUSERSACCESS WITH (TABLOCKX) WHERE USERID = :USERID AND REPORTID > 1000000000)",
                             user, request.formCode, reportName());
            }
        });
    }

    void preview() override {
        if (RaporGosterFast(true, true))
            YazdirmaSayisi(request);
    }

    void print(bool askPrinter) override {
        if (RaporGosterFast(false, askPrinter))
            YazdirmaSayisi(request);
    }

    void showSql() override { showSqlText(SqlHazirla(request).header); }

    void bindForDesign(Report& report) override { bindDocument(report, request); }
    QString startingTemplate() const override {
        return request.EkranTipi == "K" ? "Template/KartRapor.fr3" : "Template/FisRapor.fr3";
    }

    bool RaporGosterFast(bool previewOnly, bool askPrinter) {
        if (!previewOnly)
            requireRight(Tag, RightPrint);
        if (!mayRun())
            return false;
        Report frxRapor;
        LoadReportByName(frxRapor, reportName());
        bindDocument(frxRapor, request);
        frxRapor.OnAfterPrintReport += [&] { afterPrinting(static_cast<int>(frxRapor.pages()->pages.size())); };
        if (previewOnly) {
            previewReport(frxRapor,
                          {.SQLText = SqlHazirla(request).header, .Subject = qryReportsScr["DESCRIPTION"].AsString()});
            return true;
        }
        prepareWithProgress(frxRapor);
        return printReport(frxRapor, askPrinter, request.printerName, numberOfDocument());
    }

    /// What a PDF of the document is named after, where there is no printer.
    QString numberOfDocument() const { return FieldValueOrDefault(document(), "RECEIPTNO", "").toString().trimmed(); }

    bool mayRun() {
        const int form = request.formCode;
        if (form == ProductionSlips && !GetYetki(form, ReprintRight) &&
            qryTarihce.findRow("USERID", {session().UserId}) >= 0)
            MessageAbort("Tekrar Yazdırma yetkiniz yok.");
        if (!CheckPassWord(qryReportsScr["PASSWORD"].AsString()))
            return false;
        if (qryTarihce.IsEmpty())
            return true;
        if (WarnsOfReprint.contains(form))
            MsgUyar("Bu Evrak daha önce yazdırılmış!");
        return !AsksBeforeReprint.contains(form) || MsgSor("Bu Evrak daha önce yazdırılmış!\n Yazdırılsın mı?");
    }

    void afterPrinting(int pages) {
        QStringList PrintFisNoList;
        inTransaction([&] {
            if (qryTarihce.IsEmpty() && NumbersEachPage.contains(request.formCode))
                PrintFisNoList = numberFurtherPages(request, pages);
            if (!request.MasterAutoIncName.isEmpty())
                AddReportHistory(reportName(), keyValue(), PrintedFrom::DocumentScreen);
        });
        readHistory();
        if (!PrintFisNoList.isEmpty()) {
            MsgUyar(
                QString(
                    "Yazdırılan Evrak %1 sayfa olduğu için\r%2 Nolu Fiş(ler) Kullanıldı.\rBaşlık Bilgilerindeki '%3' Alanına Aktarıldı")
                    .arg(QString::number(pages), PrintFisNoList.join(','), GetFieldTitle("DESCRIPTION2")));
        }
    }
};

class Printer final : public RecordPrinter {
    static Owned<TfrmReportScr> screenFor(const PrintRequest& request) {
        const Override code(dispatcher().OnExecuteFormTag, PrintScreenCode);
        return makeForm<TfrmReportScr>(nullptr, request);
    }

    void chooseAndPrint(const PrintRequest& request) override { screenFor(request)->ShowModal(); }

    void printAtOnce(const PrintRequest& request, const QString& reportName, bool preview) override {
        screenFor(request)->printAtOnce(reportName, preview);
    }

    bool hasReport(const PrintRequest& request, const QString& reportName) override {
        return screenFor(request)->hasReport(reportName);
    }

    void printTemplate(const PrintRequest& request, const QString& fileName) override {
        Report report;
        LoadReportByName(report, fileName);
        bindDocument(report, request);
        prepareWithProgress(report);
        printReport(report, false, request.printerName);
    }
};
[[maybe_unused]] const auto& connected = recordPrinter.connect<Printer>();

} // namespace
} // namespace kavrel
