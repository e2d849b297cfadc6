// The sample company's accountant asks the books through the SQL editor, builds a report's query visually, and
// summarises the books in an analysis, its pivot table and its chart, and in a table of her own design, and prints an
// account on a template of her own.
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "reports/queries/query_diagram.h"
#include "shell/login/credentials.h"
#include "shell/login/login.h"
#include "shell/login/session_start.h"
#include "shell/menu/menu_library.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/screens/screen_test.h"
#include "tests/support/shell/main_window_driver.h"
#include "tools/sample/company/sample_company.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAreArray;
using testing::SizeIs;

class SampleQueries : public testing::Test, public ScreenScript {
protected:
    sample::Database database;

    SampleQueries() {
        session().ProgramName = "KAVREL";
        SystemIniOku();
        connectTo(database.address());
        SetLanguage();
        EXPECT_TRUE(logOnAutomatically({"ADMIN", sample::Password}));
        loadSession();
    }
    ~SampleQueries() override {
        closeAllForms();
        disconnectDatabase();
        session() = {};
    }

    /// The rows of a statement as the server gives them, a "|" between the values.
    static QStringList rowsOf(const QString& sql) {
        QStringList lines;
        const sql::Outcome outcome = db().run(sql);
        for (const Values& row : outcome.results.at(0).rows) {
            QStringList cells;
            for (const Value& value : row)
                cells += value.toString();
            lines += cells.join(u'|');
        }
        return lines;
    }

    /// The rows of a form's dataset in the same way.
    static QStringList rowsOf(const DataSet& data) {
        QStringList lines;
        for (const DataRow row : data.rows()) {
            QStringList cells;
            for (const Field* field : data.Fields())
                cells += row[*field].value().toString();
            lines += cells.join(u'|');
        }
        return lines;
    }
};

TEST_F(SampleQueries, AVisualQueryAndTheSqlEditorGiveTheRowsOfTheSameTsql) {
    const QString sql = QString("SELECT A.ACTNO, A.ACTNAME, SUM(T.DEBIT) AS BORC, SUM(T.CREDIT) AS ALACAK "
                                "FROM ACT A INNER JOIN ACTTRANS T ON T.ACTID = A.ACTID AND T.COMPANYID = A.COMPANYID "
                                "WHERE A.COMPANYID = %1 AND T.TRANSDATE >= '20000101' "
                                "GROUP BY A.ACTNO, A.ACTNAME HAVING SUM(T.DEBIT) > 0 ORDER BY A.ACTNO")
                            .arg(session().CompanyId);
    const QStringList expected = rowsOf(sql);
    ASSERT_GE(expected.size(), 3) << "the sample's customers have movements";

    ExecuteForm(nullptr, "actfrmSqlSorgu", 14);
    Screen editor = *findForm("TfrmSqlSorgu");
    const DataSet& result = editor.form().get<TupQuery>("Query");
    editor.click("tbClear").click("SQL Cümlesi").fill("mmSQL", sql).click("tbExecute");
    EXPECT_THAT(rowsOf(result), ElementsAreArray(expected)) << "the statement as typed";

    // The wizard shows the same statement, and what it writes gives the same rows.
    editor.click("Sorgu Sihirbazı").click("tbExecute");
    EXPECT_THAT(rowsOf(result), ElementsAreArray(expected)) << "the statement as the wizard writes it";
    editor.click("Sorgu Sihirbazı");
    editor.screenshot("sample_sql_editor_wizard");
    answerInput("Adı", "cari hareketleri");
    editor.click("tbSave");
    const QString saved = rowsOf("SELECT SQL FROM SQLQUERY WHERE SQLNAME = 'CARI HAREKETLERI'").value(0);
    EXPECT_THAT(rowsOf(saved), ElementsAreArray(expected)) << saved.toStdString();
    editor.close();

    // A new report of the accounts is built from the tree of reporting views.
    const QStringList accounts =
        rowsOf(QString("SELECT CARIKART_CARINO, CARIKART_CARIADI FROM VT_CARIKART WHERE CARIKART_SIRKETID = %1 "
                       "AND CARIKART_BORC > 0 ORDER BY CARIKART_CARINO")
                   .arg(session().CompanyId));
    ASSERT_FALSE(accounts.isEmpty());
    QString built;
    whenShown("TfrmReportSorgu", [&](Screen builder) {
        const int row = builder.rows("tvTables", {"NAME"}).indexOf("VT_CARIKART");
        ASSERT_GE(row, 0);
        builder.doubleClickCell("tvTables", row, "NAME");
        auto& diagram = static_cast<QueryDiagram&>(builder.control("QueryBuilder"));
        diagram.toggle(0, "CARIKART_CARINO");
        diagram.toggle(0, "CARIKART_CARIADI");
        builder.click("Kriterler").focus("grdCriteria");
        builder.type(QString("VT_CARIKART.CARIKART_SIRKETID\t=\t%1\n").arg(session().CompanyId));
        builder.type("VT_CARIKART.CARIKART_BORC\t>\t0\n");
        builder.click("Sıralama").focus("grdSorts").type("VT_CARIKART.CARIKART_CARINO\t\n");
        builder.click("Sorgu Sihirbazı");
        builder.screenshot("sample_query_builder");
        builder.click("btnCalistir");
        EXPECT_THAT(rowsOf(builder.form().get<TupQuery>("qryTemp")), ElementsAreArray(accounts));
        builder.click("SQL Cümlesi");
        built = builder.text("mmSQL");
        builder.click("btnRaporTasarla");
    });
    whenShown("TfrmReportDesigner", [&](Screen designer) {
        EXPECT_EQ(designer.click("tsSorgu").text("mmSorgu"), built) << "the designer starts with the built query";
        designer.click("btnKapat");
    });
    ExecuteForm(nullptr, "frmReportClassFast_413", 413);
    Screen reports = *findForm("TfrmReportClassFast");
    reports.click("tsKullanici");
    answerMenu("Yeni Rapor Ekle");
    reports.click("BTNYeni");
    EXPECT_THAT(rowsOf(built), ElementsAreArray(accounts)) << built.toStdString();
    reports.close();
}

TEST_F(SampleQueries, AnAnalysisOfTheBooksIsSummarisedInAPivotTableAndItsChartFromTheMenu) {
    const QString sql = "SELECT LEFT(A.ACTNO, 1) AS GRUP, A.ACTNAME, SUM(T.DEBIT - T.CREDIT) AS BAKIYE "
                        "FROM ACT A INNER JOIN ACTTRANS T ON T.ACTID = A.ACTID AND T.COMPANYID = A.COMPANYID "
                        "WHERE A.COMPANYID = :COMPANYID GROUP BY LEFT(A.ACTNO, 1), A.ACTNAME ORDER BY 1, 2";
    const QString company = QString::number(session().CompanyId);
    const QStringList accounts = rowsOf(QString(sql).replace(":COMPANYID", company));
    ASSERT_GE(accounts.size(), 3) << "the sample's accounts have movements";
    // The pivot's rows: each group of accounts with the sum of its balances.
    QStringList groups;
    std::vector<double> sums;
    for (const QString& row : rowsOf(QString("SELECT LEFT(A.ACTNO, 1), SUM(T.DEBIT - T.CREDIT) FROM ACT A "
                                             "INNER JOIN ACTTRANS T ON T.ACTID = A.ACTID AND T.COMPANYID = "
                                             "A.COMPANYID WHERE A.COMPANYID = %1 GROUP BY LEFT(A.ACTNO, 1) ORDER BY 1")
                                         .arg(company))) {
        const QStringList cells = row.split(u'|');
        sums.push_back(cells[1].toDouble());
        groups += cells[0] + '|' + QLocale(QLocale::Turkish).toString(sums.back(), 'f', 2);
    }
    ASSERT_GE(groups.size(), 2) << "the sample's accounts fall in more than one group";

    Screen window = openMainWindow();
    ExecuteMenu(*mnuMenu().find("actfrmglbdynanaliz_1701"));
    Screen analysis = *findForm("TfrmglbDynAnaliz");
    whenShown("TfrmSqlSorgu", [&](Screen editor) {
        editor.click("tbClear").click("SQL Cümlesi").fill("mmSQL", sql);
        editor.clickCell("grdSorgu", 0, "DESCRIPTION").type("Cari Bakiyeleri");
        answerInput("Adı", "cari bakiyeleri");
        editor.click("tbSave").click("btnKapat");
    });
    analysis.click("btnTasarla");
    const QStringList saved = rowsOf("SELECT QUERYID, SQLNAME, DESCRIPTION, LINKNAME FROM SQLQUERY");
    ASSERT_THAT(saved, SizeIs(1));
    EXPECT_EQ(saved[0].section(u'|', 1), "CARI BAKIYELERI|Cari Bakiyeleri|GENEL_1701");
    EXPECT_EQ(analysis.form().get<TabSheet>("tabdync" + saved[0].section(u'|', 0, 0)).Caption(), "Cari Bakiyeleri");
    EXPECT_THAT(analysis.rows("grdListdync" + saved[0].section(u'|', 0, 0)), SizeIs(accounts.size()));
    analysis.screenshot("sample_analysis");

    whenShown("TfrmDorvOzetTablo", [&](Screen pivot) {
        pivot.fill("cmbAlanGRUP", "Satır");
        pivot.fill("cmbAlanBAKIYE", "Veri");
        EXPECT_THAT(pivot.rows("grdPivot"), ElementsAreArray(groups));
        pivot.click("Özet Grafik");
        pivot.screenshot("sample_pivot_chart");
        auto* chart = pivot.control("fraPivotGrid").widget()->findChild<QChartView*>();
        ASSERT_NE(chart, nullptr);
        // One series for the one data column, over a category for each group.
        auto* bars = dynamic_cast<QBarSeries*>(chart->chart()->series().value(0));
        ASSERT_NE(bars, nullptr);
        ASSERT_EQ(bars->count(), 1);
        auto* across = dynamic_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(across, nullptr);
        const QBarSet& amounts = *bars->barSets()[0];
        ASSERT_EQ(amounts.count(), static_cast<int>(sums.size()));
        for (int group = 0; group < amounts.count(); ++group) {
            EXPECT_EQ(across->at(group), groups[group].section(u'|', 0, 0));
            EXPECT_NEAR(amounts.at(group), sums[group], 0.005);
        }
        pivot.close();
    });
    analysis.click("btnOzetTablo");
    analysis.close();
}

TEST_F(SampleQueries, ATableOfTheUsersDesignIsFilledByAnAnalysisFromTheMenu) {
    const QString sql = "SELECT A.ACTNAME, SUM(T.DEBIT - T.CREDIT) AS BAKIYE FROM ACT A INNER JOIN ACTTRANS T "
                        "ON T.ACTID = A.ACTID AND T.COMPANYID = A.COMPANYID WHERE A.COMPANYID = :COMPANYID "
                        "GROUP BY A.ACTNO, A.ACTNAME HAVING SUM(T.DEBIT - T.CREDIT) >= :ALT ORDER BY A.ACTNO";
    QStringList expected;
    for (const QString& row :
         rowsOf(QString(sql).replace(":COMPANYID", QString::number(session().CompanyId)).replace(":ALT", "0"))) {
        const QStringList cells = row.split(u'|');
        expected += cells[0] + '|' + QLocale(QLocale::Turkish).toString(cells[1].toDouble(), 'f', 2);
    }
    ASSERT_GE(expected.size(), 2) << "the sample has accounts in debit";

    Screen window = openMainWindow();
    ExecuteMenu(*mnuMenu().find("actfrmJeltANALIZ"));
    CardDriver analyses(*findForm("TfrmJeltANALIZ"));
    whenShown("TfrmJeltUsrTableDesign", [&](Screen shown) {
        CardDriver designer(shown);
        designer.click("btnYeni");
        designer.enter({{"DESCRIPTION", "Borçlu Cariler"}});
        designer.addRow(
            "grdColumns",
            {{"FIELDNAME", "ACTNAME"}, {"FIELDTYPE", "Karakter"}, {"FIELDSIZE", "100"}, {"DISPLAYLABEL", "Cari"}});
        designer.addRow("grdColumns",
                        {{"FIELDNAME", "BAKIYE"}, {"FIELDTYPE", "Uzun Sayı"}, {"DISPLAYLABEL", "Bakiye"}});
        designer.click("Açılış Sorgusu");
        designer.enter({{"DETAILSQL", sql}});
        designer.click("Parametreler");
        designer.addRow("grdParams",
                        {{"FIELDNAME", "ALT"}, {"FIELDTYPE", "Uzun Sayı"}, {"DISPLAYLABEL", "En Az Bakiye"}});
        answer(Ok).to("Tablo Oluşturma Tamamlandı");
        designer.click("btnKaydet").click("btnKapat");
    });
    expectMessage("Değişiklikler başarıyla kayıt edildi.");
    analyses.click("btnTasarla");

    analyses.add().enter({{"JELTANALIZNO", "B1"}, {"JELTANALIZNAME", "Borçlular"}, {"JELTUTABLEID", "Borçlu Cariler"}});
    analyses.click("TsTabAyrinti1").fill("edtALT", "0");
    analyses.click("btnHesapla").click("TsTabAyrinti2");
    EXPECT_THAT(analyses.rows("grdResult", {"ACTNAME", "BAKIYE"}), ElementsAreArray(expected));
    analyses.screenshot("sample_user_table_analysis");
}

TEST_F(SampleQueries, ATemplateDesignedFromTheCardsPrintScreenPrintsTheAccount) {
    const QStringList account = rowsOf(QString("SELECT TOP 1 ACTNO, ACTNAME FROM ACT WHERE COMPANYID = %1 "
                                               "ORDER BY ACTNO DESC")
                                           .arg(session().CompanyId))
                                    .value(0)
                                    .split(u'|');
    ASSERT_EQ(account.size(), 2);
    Screen window = openMainWindow();
    ExecuteMenu(*mnuMenu().find("actfrmCARIKART"));
    CardDriver accounts(*findForm("TfrmCariKart"));
    accounts.goTo("ACTNO", account[0]);

    whenShown("TfrmReportScr", [&](Screen printing) {
        whenShown("TfrmReportDesigner", [&](Screen designer) {
            const int header = designer.rows("tvOgeler", {"CAPTION"}).indexOf("Sayfa Başlığı");
            ASSERT_GE(header, 0) << designer.rows("tvOgeler", {"CAPTION"}).join(", ").toStdString();
            designer.click("tsEkle").clickCell("tvOgeler", header, "CAPTION");
            designer.fill("edtEXPRESSION", "QBaslik.CARIKART_CARIADI").click("btnFormulEkle");
            designer.click("btnOnizle");
            designer.screenshot("sample_account_template");
            answerInput("Rapor Adı", "CariZarf");
            answerInput("Rapor Başlığı", "Cari Zarfı");
            designer.click("btnKaydet").click("btnKapat");
        });
        answerMenu("Yeni Rapor Ekle");
        printing.click("BTNYeni");
        EXPECT_THAT(printing.rows("grdRaporlar", {"DESCRIPTION"}), testing::Contains("Cari Zarfı"));
        printing.screenshot("sample_print_screen");
        whenShown("TfrmReportPreview", [&](Screen preview) {
            const QString text = exportedPages(*this, preview).join(u'\n');
            EXPECT_TRUE(text.contains(account[1])) << text.toStdString();
            preview.close();
        });
        printing.click("btnEkran");
        printing.close();
    });
    accounts.click("BTNYaz");
    EXPECT_THAT(rowsOf("SELECT FORMID, REPORTNAME, DESCRIPTION FROM REPORTSCR WHERE REPORTNAME = 'CariZarf.fr3'"),
                ElementsAreArray({"401|CariZarf.fr3|Cari Zarfı"}));
}

} // namespace
} // namespace kavrel
