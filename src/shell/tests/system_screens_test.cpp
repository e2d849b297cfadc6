#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "platform/ui/grid/grid_view.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class SystemScreens : public CompanyTest {
protected:
    static Screen openEntry(const QString& name, int code) {
        ExecuteForm(nullptr, name, code);
        return *dispatcher().lastOpened.get();
    }
};

TEST_F(SystemScreens, SystemMessagesListTheCompanysDaysNewestFirstAndDeleteOnlyThoseListed) {
    const QDate today = QDate::currentDate();
    for (const auto& [company, at, text] : {std::tuple{CompanyId, QDateTime(today, QTime(8, 0)), "Sabah"},
                                            {CompanyId, QDateTime(today, QTime(23, 59)), "Gece"},
                                            {CompanyId, QDateTime(today.addDays(-1), QTime(12, 0)), "Dün"},
                                            {99, QDateTime(today, QTime(9, 0)), "Başka"}})
        insert("UPEVENTMSG", {{"COMPANYID", company}, {"TARIHSAAT", at}, {"ACIKLAMA", text}, {"OLAYTIPI", "Soru"}});
    Screen messages = openEntry("frmUpEventMsg", 38);
    EXPECT_THAT(messages.rows("grdList", {"ACIKLAMA"}), ElementsAre("Gece", "Sabah"));
    EXPECT_FALSE(messages.control("btnTumunuSil").Visible());
    messages.press("Ctrl+Alt+Enter");
    EXPECT_TRUE(messages.control("btnTumunuSil").Visible());
    messages.screenshot("system_messages");
    answer(Yes).to("Tüm Kayıtlar Silinsin mi?");
    messages.click("btnTumunuSil");
    // The question itself was logged with its answer.
    EXPECT_THAT(
        rows("SELECT CAST(ACIKLAMA AS NVARCHAR(10)) FROM UPEVENTMSG WHERE OLAYTIPI = 'Soru' ORDER BY TARIHSAAT"),
        ElementsAre("Dün", "Başka"));
    EXPECT_EQ(count("UPEVENTMSG", "CAST(ACIKLAMA AS NVARCHAR(100)) LIKE 'Tüm Kayıtlar Silinsin mi?%'"), 1);
    messages.press("a");
    EXPECT_FALSE(messages.control("btnSil").Visible());
    messages.close();
}

TEST_F(SystemScreens, ANewDefaultParameterIsNumberedWithinTheGroupStoodOn) {
    db().execute("DELETE FROM UPSYSPARAM WHERE COMPANYID = 0");
    for (const auto& [group, id] : {std::pair{20, 1}, {20, 2}, {30, 1}})
        insert("UPSYSPARAM", {{"COMPANYID", 0},
                              {"CPERIODID", 0},
                              {"GROUPID", group},
                              {"UPSYSPARAMID", id},
                              {"PARAMNAME", QString("P%1_%2").arg(group).arg(id)}});
    const int own = count("UPSYSPARAM", "COMPANYID = 11");
    Screen parameters = open("TfrmUpSysParam");
    EXPECT_THAT(parameters.rows("dbgSorgula", {"PARAMNAME"}), ElementsAre("P20_1", "P20_2", "P30_1"));
    parameters.clickCell("dbgSorgula", 1, "PARAMNAME");
    parameters.click("BTNYeni");
    parameters.clickCell("dbgSorgula", parameters.grid("dbgSorgula").FocusedRowIndex(), "PARAMNAME").type("YENI\n");
    parameters.click("BTNKaydet");
    EXPECT_THAT(rows("SELECT GROUPID, UPSYSPARAMID FROM UPSYSPARAM WHERE PARAMNAME = 'YENI'"), ElementsAre("20|3"));
    EXPECT_EQ(count("UPSYSPARAM", "COMPANYID = 11"), own);
    parameters.close();
}

TEST_F(SystemScreens, TheTableEditorShowsTheColumnsOfTheChosenTable) {
    Screen tables = open("TfrmDorvTablolar");
    EXPECT_NE(tables.grid("dbgSorgula").findColumn("COMBOSQL"), nullptr);
    tables.fill("DBICTabloSeciniz", "UPSYSSPECTYPE - Parametre Tipleri");
    EXPECT_EQ(tables.grid("dbgSorgula").findColumn("COMBOSQL"), nullptr);
    EXPECT_NE(tables.grid("dbgSorgula").findColumn("LANGDESC"), nullptr);
    EXPECT_EQ(tables.rows("dbgSorgula").size(), count("UPSYSSPECTYPE"));
    tables.screenshot("table_editor");
    tables.close();
}

TEST_F(SystemScreens, AnApplicationReferenceKeepsThePathsOfItsDocuments) {
    Screen references = openEntry("frmDorvAppRef", 7525);
    references.click("BTNYeni").fill("edtAPPREFNO", "TÜBİTAK-2026-1").fill("edtDESCRIPTION", "Ar-Ge başvurusu");
    answerFile("/tmp/basvuru.docx");
    references.clickPicker("edtWORDPATH");
    answerFile("");
    references.clickPicker("edtPDFPATH");
    references.screenshot("application_reference");
    references.click("BTNKaydet");
    EXPECT_THAT(rows("SELECT APPREFNO, WORDPATH, ISNULL(PDFPATH, '') FROM DORVAPPREF"),
                ElementsAre("TÜBİTAK-2026-1|/tmp/basvuru.docx|"));
    references.close();
}

} // namespace
} // namespace kavrel
