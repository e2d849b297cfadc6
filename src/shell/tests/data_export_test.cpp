#include "core/screens/dispatcher.h"
#include "shell/exchange/data_export.h"
#include "tests/support/company/company_test.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

TEST(ExportPiece, CutsFillsAndEnds) {
    struct Case {
        QString value;
        ExportColumn column;
        QString piece;
    };
    const std::vector<Case> cases{
        {"12", {5, "", "0", ""}, "00012"},    {"12", {5, "", "", " "}, "12   "}, {"ABCDEFG", {3, "", "0", " "}, "ABC"},
        {"12", {5, ";", "0", "*"}, "00012;"}, {"12", {5, "", "", ""}, "12"},     {"ABC", {0, ";", "", ""}, ";"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportPiece(c.value, c.column), c.piece) << c.value.toStdString();
    EXPECT_EQ(withoutTurkishLetters("Şişli Çağlayan Gökören Üsküdar İğdır"), "Sisli Caglayan Gokoren Uskudar Igdir");
}

class DataExport : public CompanyTest {
protected:
    QTemporaryDir folder;

    static Screen openEntry(const QString& name, int code) {
        ExecuteForm(nullptr, name, code);
        return *dispatcher().lastOpened.get();
    }

    static void define(int type) {
        insert("EXPORTDATA", {{"EXPORTID", 1},
                              {"EXPORTNAME", "Cariler"},
                              {"SQL", "SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = 11 ORDER BY ACTNO"},
                              {"EXPORTTYPE", type}});
        insert("EXPORTDATAITEM",
               {{"EXPORTID", 1}, {"ITEMNO", 1}, {"CHARCOUNT", 8}, {"ENDCHAR", ";"}, {"RIGHTCHAR", " "}});
        insert("EXPORTDATAITEM", {{"EXPORTID", 1}, {"ITEMNO", 2}, {"CHARCOUNT", 6}, {"ENDCHAR", ";"}});
    }

    QString save(Screen& screen, const QString& name) {
        const QString path = folder.filePath(name);
        answerFile(path);
        screen.click("btnKaydet");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(DataExport, ATextExportWritesFixedColumnsWithPlainLetters) {
    insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.001"}, {"ACTNAME", "Şahin Ticaret"}});
    insert("ACT", {{"ACTID", 2}, {"ACTNO", "120.002"}, {"ACTNAME", "Öz"}});
    define(4);
    Screen screen = openEntry("frmVeriAt", 45);
    screen.fill("edtEXPORTID", "Cariler").click("btnEkranaGoster");
    EXPECT_THAT(screen.rows("grdSatir", {"SATIR"}), ElementsAre("120.001 ;Sahin ;", "120.002 ;Oz;"));
    screen.screenshot("data_export_text");
    EXPECT_EQ(save(screen, "cariler.txt"), "120.001 ;Sahin ;\r\n120.002 ;Oz;\r\n");
    screen.close();
}

TEST_F(DataExport, OtherExportsSaveTheRowsAsTheyAre) {
    insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.001"}, {"ACTNAME", "Şahin Ticaret"}});
    define(1);
    Screen screen = openEntry("frmVeriAt", 45);
    screen.fill("edtEXPORTID", "Cariler").click("btnEkranaGoster");
    EXPECT_THAT(screen.rows("grdVeri", {"ACTNO", "ACTNAME"}), ElementsAre("120.001|Şahin Ticaret"));
    EXPECT_TRUE(save(screen, "cariler.html").contains("Şahin Ticaret"));
    screen.close();
}

TEST_F(DataExport, ADefinitionKeepsItsQueryAndColumns) {
    Screen screen = openEntry("frmVeriAtTanim", 46);
    screen.click("BTNYeni").fill("edtEXPORTNAME", "Stoklar").fill("edtSQL", "SELECT STOCKNO FROM STOCK");
    screen.click("BTNKaydet");
    EXPECT_THAT(rows("SELECT EXPORTNAME, SQL FROM EXPORTDATA"), ElementsAre("Stoklar|SELECT STOCKNO FROM STOCK"));
    screen.screenshot("data_export_definition");
    screen.close();
}

TEST_F(DataExport, NewsNeedSubjectAndDates) {
    Screen news = openEntry("frmJeltNews", 19);
    news.click("BTNYeni").fill("edtSUBJECT", "Sayım");
    expectMessage("Baş.Tarih");
    news.click("BTNKaydet");
    news.fill("edtSTARTDATE", "01.12.2026").fill("edtENDDATE", "31.12.2026").fill("edtNEWSNOTE", "Yıl sonu sayımı");
    news.click("BTNKaydet");
    EXPECT_THAT(rows("SELECT SUBJECT, NEWSNOTE FROM JELTNEWS"), ElementsAre("Sayım|Yıl sonu sayımı"));
    news.screenshot("news_board");
    news.close();
}

} // namespace
} // namespace kavrel
