// Saved queries, the analyses over them and their summary tables, all opened from the menu.
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/grid/grid_view.h"
#include "reports/analyses/dynamic_analysis.h"
#include "reports/library/report_ports.h"
#include "reports/queries/sql_editor.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class Analyses : public CompanyTest {
protected:
    Analyses() {
        insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.1"}, {"ACTNAME", "Işık Ltd"}, {"DEBIT", 1500.5}, {"CREDIT", 200}});
        insert("ACT", {{"ACTID", 2}, {"ACTNO", "120.2"}, {"ACTNAME", "Çınar Gıda"}, {"DEBIT", 10}, {"CREDIT", 40}});
        insert("ACT", {{"ACTID", 3}, {"ACTNO", "320.1"}, {"ACTNAME", "Ege Kâğıt"}, {"DEBIT", 7}, {"CREDIT", 0}});
        insert("ACT", {{"COMPANYID", 99}, {"ACTID", 4}, {"ACTNO", "320.9"}, {"ACTNAME", "Başka Şirket"}});
    }

    static Screen fromMenu(const QString& entry, int code, const QString& formName) {
        ExecuteForm(nullptr, entry, code);
        return *findForm(formName);
    }

    static void saveQuery(int id, const QString& link, const QString& caption, const QString& sql) {
        insert("SQLQUERY", {{"QUERYID", id},
                            {"SQLNAME", QString("Q%1").arg(id)},
                            {"DESCRIPTION", caption},
                            {"SQL", sql},
                            {"LINKNAME", link}});
    }
};

TEST(SavedQueryText, RunsASelectOrACommandAfterFiveBlanks) {
    using sqleditor::RunKind;
    const std::vector<std::pair<QString, RunKind>> cases{
        {"SELECT * FROM ACT", RunKind::Select},
        {"select * FROM ACT", RunKind::Refused},
        {" SELECT * FROM ACT", RunKind::Refused},
        {"     UPDATE ACT SET ACTNAME = ''", RunKind::Command},
        {"     insert INTO ACT DEFAULT VALUES", RunKind::Command},
        {"UPDATE ACT SET ACTNAME = ''", RunKind::Refused},
        {"    UPDATE ACT SET ACTNAME = ''", RunKind::Refused},
        {"     DELETE FROM ACT", RunKind::Refused},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(sqleditor::kindOf(text), kind) << text.toStdString();
}

TEST_F(Analyses, TheSqlEditorGivesTheRowsOfTheStatementAndKeepsItUnderACheckedName) {
    Screen editor = fromMenu("actfrmSqlSorgu", 14, "TfrmSqlSorgu");
    editor.click("tbClear");
    editor.fill("mmSQL", "select ACTNO FROM ACT");
    expectMessage("Sorgu Yazım Hatası");
    editor.click("tbExecute");

    const QString sql = "SELECT ACTNO, ACTNAME, DEBIT - CREDIT AS BAKIYE FROM ACT WHERE COMPANYID = 11 ORDER BY ACTNO";
    editor.fill("mmSQL", sql);
    editor.click("tbExecute");
    EXPECT_THAT(rows(sql), ElementsAre("120.1|Işık Ltd|1300.50", "120.2|Çınar Gıda|-30.00", "320.1|Ege Kâğıt|7.00"));
    EXPECT_THAT(editor.rows("grdResult", {"ACTNO", "ACTNAME", "BAKIYE"}),
                ElementsAre("120.1|Işık Ltd|1.300,50", "120.2|Çınar Gıda|-30,00", "320.1|Ege Kâğıt|7,00"));
    editor.screenshot("sql_editor");
    // Any list becomes a summary table from its menu, named after its data.
    whenShown("TfrmDorvOzetTablo", [](Screen pivot) {
        pivot.fill("cmbAlanACTNO", "Satır").fill("cmbAlanBAKIYE", "Veri");
        EXPECT_THAT(pivot.rows("grdPivot"), ElementsAre("120.1|1.300,50", "120.2|-30,00", "320.1|7,00"));
        pivot.close();
    });
    editor.chooseFromMenu("grdResult", "Özet Tablo");

    // A name is asked for, and must be plain and free.
    answerInput("Adı", "çariler");
    expectMessage("Türkçe Karakter İçermemelidir");
    editor.click("tbSave");
    answerInput("Adı", "act");
    expectMessage("Bu Ad Database de Kayıtlıdır.");
    editor.click("tbSave");
    answerInput("Adı", "cari bakiye");
    editor.click("tbSave");
    EXPECT_THAT(rows("SELECT SQLNAME, ISNULL(LINKNAME, '') FROM SQLQUERY"), ElementsAre("CARI BAKIYE|"));

    // A command runs only after five blanks, and then changes the data.
    editor.click("ToolButton2");
    editor.fill("mmSQL", "UPDATE ACT SET ACTNAME = 'Ege Kağıt' WHERE ACTID = 3");
    expectMessage("Sorgu Yazım Hatası");
    editor.click("tbExecute");
    editor.fill("mmSQL", "     UPDATE ACT SET ACTNAME = 'Ege Kağıt' WHERE ACTID = 3");
    expectMessage("İşlem Başarıyla Tamamlandı");
    editor.click("tbExecute");
    EXPECT_THAT(rows("SELECT ACTNAME FROM ACT WHERE ACTID = 3"), ElementsAre("Ege Kağıt"));

    // A statement that the server refuses says where.
    editor.fill("mmSQL", "SELECT ACTNO\nFROM ACT WHERE ACTNO = = 1");
    expectMessage("line 2");
    editor.click("tbExecute");
    editor.close();
}

TEST_F(Analyses, TheSqlEditorIsTheAdministratorsOnly) {
    session().AdminMode = false;
    expectMessage("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    ExecuteForm(nullptr, "actfrmSqlSorgu", 14);
    EXPECT_EQ(findForm("TfrmSqlSorgu"), nullptr);
}

TEST_F(Analyses, ASpecialAnalysisShowsItsQueriesAndSummarisesOneWithAChart) {
    saveQuery(1, "GENEL_1701", "Cari Bakiyeleri",
              "SELECT LEFT(ACTNO, 3) AS GRUP, ACTNAME, DEBIT - CREDIT AS BAKIYE FROM ACT "
              "WHERE COMPANYID = :COMPANYID ORDER BY ACTNO");
    saveQuery(2, "GENEL_1701", "Seçilen Cari", "SELECT ACTNAME FROM ACT WHERE COMPANYID = :COMPANYID AND ACTNO = :NO");
    saveQuery(3, "GENEL", "Başka Yerin Sorgusu", "SELECT 1 AS BIR");

    Screen analysis = fromMenu("actfrmglbdynanaliz_1701", 1701, "TfrmglbDynAnaliz");
    EXPECT_TRUE(analysis.form().Caption().endsWith("Analiz  [1701]"));
    EXPECT_EQ(analysis.form().Caption().count("[1701]"), 1);
    EXPECT_THAT(analysis.rows("grdListdync1", {"GRUP", "ACTNAME", "BAKIYE"}),
                ElementsAre("120|Işık Ltd|1.300,50", "120|Çınar Gıda|-30,00", "320|Ege Kâğıt|7,00"));
    EXPECT_EQ(analysis.form().find<Control>("tabdync3"), nullptr);
    analysis.screenshot("dynamic_analysis");

    // A parameter that nothing gives is asked for; no answer leaves the tab empty.
    answerInput("NO", std::nullopt);
    analysis.click("tabdync2");
    EXPECT_EQ(analysis.form().find<Control>("grdListdync2"), nullptr);

    analysis.click("tabdync1");
    whenShown("TfrmDorvOzetTablo", [this](Screen pivot) {
        EXPECT_TRUE(pivot.rows("grdPivot").isEmpty()); // no field shows before a layout places them
        pivot.fill("cmbAlanACTNAME", "Satır").fill("cmbAlanBAKIYE", "Veri");
        // A field's totals put it first into the rows, with a line of each kind under each of its values.
        pivot.fill("edtTOTALFIELD", "Grup").fill("edtTOTALTYPE", "Ortalama").click("btnToplamEkle");
        pivot.fill("edtTOTALTYPE", "Maksimum").click("btnToplamEkle").click("btnToplamEkle");
        EXPECT_THAT(pivot.rows("grdPivot"),
                    ElementsAre("120|Çınar Gıda|-30,00", "120|Işık Ltd|1.300,50", "120 Ortalama||635,25",
                                "120 Maksimum||1.300,50", "320|Ege Kâğıt|7,00", "320 Ortalama||7,00",
                                "320 Maksimum||7,00"));
        GridView& table = pivot.grid("grdPivot");
        const GridColumn& amounts = *table.columns().back();
        EXPECT_EQ(table.summaryText(amounts, table.summary(amounts, Footer::Sum)), "1.277,50")
            << "the total lines are not added again";
        pivot.screenshot("pivot_table");
        pivot.click("Özet Grafik");
        pivot.screenshot("pivot_chart");
        pivot.click("Özet Tablo");
        pivot.click("btnToplamSil");
        EXPECT_EQ(pivot.rows("grdPivot").size(), 5);

        answer(Yes).to("Görünüm Tüm Kullanıcılarda Görünsün mü?");
        answerInput("Görünüm İsmini Giriniz", "Ortalamalar");
        pivot.chooseFromMenu("grdPivot", "Görünümü Kaydet");
        pivot.close();
    });
    analysis.click("btnOzetTablo");
    EXPECT_THAT(rows("SELECT USERID, FIELDNAME, AREA, AREAINDEX, ISNULL(SUMMERYTYPE, -1) FROM GLBPIVOTDISP "
                     "WHERE TABLENAME = 'GENEL_1701' AND QRYNAME = 'qry1' AND PIVOTNAME = 'Ortalamalar' "
                     "AND VISIBLE = 1 ORDER BY FIELDNAME"),
                ElementsAre("-778|ACTNAME|1|1|-1", "-778|BAKIYE|3|0|-1", "-778|GRUP|1|0|1"));

    // The shared layout comes back, average and all, for another user.
    session().UserId = 77;
    const QStringList averaged{"120|Çınar Gıda|-30,00", "120|Işık Ltd|1.300,50", "120 Ortalama||635,25",
                               "320|Ege Kâğıt|7,00", "320 Ortalama||7,00"};
    whenShown("TfrmDorvOzetTablo", [&](Screen pivot) {
        expectMessage("Görünümü Önce Kayıt Ediniz.");
        pivot.click("btnKullanicilaraKopyala");
        pivot.fill("edtPIVOTNAME", "Ortalamalar");
        EXPECT_EQ(pivot.rows("grdPivot"), averaged);
        // A copy for the others carries the places of the fields but not their totals.
        whenShown("TfrmUserList", [](Screen users) { users.click("BtnTamam"); });
        pivot.click("btnKullanicilaraKopyala");
        pivot.close();
    });
    analysis.click("btnOzetTablo");
    EXPECT_THAT(rows("SELECT USERID, FIELDNAME, AREA, ISNULL(SUMMERYTYPE, -1) FROM GLBPIVOTDISP "
                     "WHERE PIVOTNAME = 'Ortalamalar' AND VISIBLE = 1 AND USERID <> -778 ORDER BY FIELDNAME"),
                ElementsAre("1|ACTNAME|1|-1", "21|ACTNAME|1|-1", "1|BAKIYE|3|-1", "21|BAKIYE|3|-1", "1|GRUP|1|-1",
                            "21|GRUP|1|-1"));
    analysis.close();
}

TEST_F(Analyses, APivotShowsTheTopValuesOfAFieldBySummaryAndTheRestAsOthers) {
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.3"}, {"ACTNAME", "Kuzey Yapı"}, {"DEBIT", 90}, {"CREDIT", 0}});
    saveQuery(1, "GENEL_1701", "Cari Bakiyeleri",
              "SELECT LEFT(ACTNO, 3) AS GRUP, ACTNO, DEBIT - CREDIT AS BAKIYE FROM ACT WHERE COMPANYID = :COMPANYID");
    Screen analysis = fromMenu("actfrmglbdynanaliz_1701", 1701, "TfrmglbDynAnaliz");
    whenShown("TfrmDorvOzetTablo", [this](Screen pivot) {
        pivot.fill("cmbAlanGRUP", "Sütun").fill("cmbAlanACTNO", "Satır").fill("cmbAlanBAKIYE", "Veri");
        // Only the fields of the rows and columns are sorted, by a field of the data.
        EXPECT_EQ(pivot.edit("edtSORTFIELD").Properties.Items().size(), 2);
        pivot.fill("edtSORTFIELD", "Cari No");
        EXPECT_EQ(pivot.text("edtSORTDATA"), "Bakiye");
        // No more values than the field has.
        pivot.fill("edtTOPCOUNT", "9");
        EXPECT_EQ(pivot.text("edtTOPCOUNT"), "4");
        EXPECT_THAT(pivot.rows("grdPivot"), ElementsAre("120.1|1.300,50| |1.300,50", "120.3|90,00| |90,00",
                                                        "320.1| |7,00|7,00", "120.2|-30,00| |-30,00"));
        pivot.fill("edtTOPCOUNT", "2");
        EXPECT_THAT(pivot.rows("grdPivot"), ElementsAre("120.1|1.300,50| |1.300,50", "120.3|90,00| |90,00"));
        pivot.click("SHOWOTHERS");
        EXPECT_THAT(pivot.rows("grdPivot"),
                    ElementsAre("120.1|1.300,50| |1.300,50", "120.3|90,00| |90,00", "Diğer|-30,00|7,00|-23,00"));
        pivot.screenshot("pivot_top_values");

        // The export writes what the table shows, and leaves it on the clipboard too.
        answerFile(dataFolder() + "özet");
        expectMenuChoice("Text");
        pivot.click("btnDisariAktar");
        const QString text = readTextFile(dataFolder() + "özet.txt");
        EXPECT_TRUE(text.contains("Diğer") && !text.contains("120.2")) << text.toStdString();
        pivot.close();
    });
    analysis.click("btnOzetTablo");
    analysis.close();
}

TEST_F(Analyses, AQueryOfAGridTakesItsParametersFromTheRecordItWasOpenedFrom) {
    saveQuery(1, "311_dbgSorgulaTv", "Sorumlunun Günü", "SELECT :EMPLOYEEID AS KIM, :TARIH AS GUN");
    TupMemoryData depots{{{"EMPLOYEEID", ftInteger}, {"TARIH", ftDateTime}}};
    depots.Open();
    depots.append({{"EMPLOYEEID", 7}, {"TARIH", QDate(2026, 6, 15)}});
    TupDataSource source(depots);
    whenShown("TfrmglbDynAnaliz", [](Screen analysis) {
        EXPECT_THAT(analysis.rows("grdListdync1", {"KIM", "GUN"}), ElementsAre("7|15.06.2026"));
        analysis.close();
    });
    showDynamicAnalysis(&source, "311_dbgSorgulaTv", "Depolar");
}

TEST_F(Analyses, TheReportScreenHandsItsQueryToTheAnalysis) {
    dynamicAnalysis->ShowFreeFrom("SELECT ACTNO FROM ACT WHERE COMPANYID = 11 ORDER BY ACTNO", "Cari Listesi");
    Screen analysis(*findForm("TfrmglbDynAnaliz"));
    EXPECT_THAT(analysis.rows("grdListdync0", {"ACTNO"}), ElementsAre("120.1", "120.2", "320.1"));
    EXPECT_FALSE(analysis.control("btnTasarla").Visible());
    analysis.close();
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(Analyses, TheSpecialQueriesOfThePlaceAreShownReadOnly) {
    insert("SPECSQL", {{"SPECSQLID", 1},
                       {"DESCRIPTION", "Cari Listesi"},
                       {"RELFIELD", "GENEL"},
                       {"SQLTEXT", "SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = :COMPANYID ORDER BY ACTNO"},
                       {"MULTISELECTED", 1}});
    insert("SPECSQL",
           {{"SPECSQLID", 2}, {"DESCRIPTION", "Başka Yer"}, {"RELFIELD", "GENEL_1701"}, {"SQLTEXT", "SELECT 1"}});
    insert("SPECSQL",
           {{"SPECSQLID", 3}, {"DESCRIPTION", "Bozuk"}, {"RELFIELD", "GENEL"}, {"SQLTEXT", "SELECT NOPE FROM ACT"}});
    Screen display = fromMenu("frmSpecSqlDisp", 17, "TfrmSpecSqlDisp");
    EXPECT_THAT(display.rows("grdListdync1", {"ACTNO", "ACTNAME"}),
                ElementsAre("120.1|Işık Ltd", "120.2|Çınar Gıda", "320.1|Ege Kâğıt"));
    EXPECT_FALSE(display.grid("grdListdync1").Editing());
    EXPECT_TRUE(display.control("btnSec").Visible());
    EXPECT_EQ(display.form().find<Control>("tabdync2"), nullptr);
    display.screenshot("special_queries");
    expectMessage("NOPE"); // unlike the analyses, this window says why a query failed
    display.click("tabdync3");
    display.close();
}

} // namespace
} // namespace kavrel
