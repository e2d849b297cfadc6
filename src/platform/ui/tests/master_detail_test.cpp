#include "platform/os/files.h"
#include "tests/support/database/test_database.h"
#include "tests/support/screens/screen_test.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kavrel {
namespace {

using testing::ElementsAre;

class TfrmDepo final : public Form {
    TupQuery& qryDepot = add<TupQuery>("qryDepot").sql("SELECT * FROM DEPOT ORDER BY DEPOTNO");
    TupQuery& qryShelves =
        add<TupQuery>("qryShelves").detailOf(qryDepot).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID");

    void define() override {
        Caption = "Depolar";
        layout({
            Toolbar{Button{"btnKaydet", "Kaydet", [this] { qryDepot.CheckBrowseMode(); }}.icon("save").shortcut("F2"),
                    Button{"btnSonraki", "Sonraki", [this] { qryDepot.Next(); }}.icon("next").shortcut("F8")},
            Columns{
                Fields{Edit{"DEPOTNO", "Depo Kodu"}.required(), Edit{"DEPOTNAME", "Depo Adı"}},
                Fields{Lookup{"EMPLOYEENAME", "Sorumlu"}, Choice{"STATUS", "Durum", {{1, "Pasif"}, {2, "Aktif"}}}},
            }
                .on(qryDepot),
            Pages{Page{"Raflar",
                       Grid{qryShelves, {{"SHELFNO", "Raf"}, {"CAPACITY", "Kapasite", Footer::Sum}}}.newItemRow()}},
        });
        qryDepot.Open();
        qryShelves.Open();
    }
};

class MasterDetail : public ScreenTest {
protected:
    MasterDetail() {
        db().open(database.address());
        db().execute(R"(
            CREATE TABLE DEPOT (DEPOTID INT PRIMARY KEY, DEPOTNO NVARCHAR(10), DEPOTNAME NVARCHAR(50), EMPLOYEENAME NVARCHAR(50), STATUS INT)
            CREATE TABLE SHELF (DEPOTID INT NOT NULL, SHELFNO NVARCHAR(30) NOT NULL, CAPACITY DECIMAL(18, 2), PRIMARY KEY (DEPOTID, SHELFNO)))");
        db().execute(R"(
            INSERT INTO DEPOT VALUES (1, '01', 'Merkez', '', 1), (2, '02', 'Şube', '', 2)
            INSERT INTO SHELF VALUES (1, 'A-1', 100), (2, 'Z-9', 5))");
    }
    ~MasterDetail() override {
        closeAllForms();
        db().close();
    }

    static QStringList stored(const QString& expression, const QString& table) {
        QStringList lines;
        for (TupQuery query("SELECT " + expression + " LINE FROM " + table + " ORDER BY 1"); DataSet & row : query)
            lines << row["LINE"].AsString();
        return lines;
    }
    static QStringList shelves() { return stored("CONCAT(DEPOTID, '|', SHELFNO, '|', CAPACITY)", "SHELF"); }

    TestDatabase database;
};

TEST_F(MasterDetail, IsEditedAndSavedByKeyboard) {
    Screen screen = open<TfrmDepo>();
    screen.type("\nMerkez Depo\nAyşe Yılmaz\nAktif\n");
    screen.press("Right").type("1.250,75\nA-2\n111,1\nSoğuk Oda\n40").screenshot("master_detail");
    screen.press("F2");

    EXPECT_THAT(stored("CONCAT(DEPOTNAME, '|', EMPLOYEENAME, '|', STATUS)", "DEPOT"),
                ElementsAre("Merkez Depo|Ayşe Yılmaz|2", "Şube||2"));
    EXPECT_THAT(shelves(), ElementsAre("1|A-1|1250.75", "1|A-2|111.10", "1|Soğuk Oda|40.00", "2|Z-9|5.00"));
    EXPECT_EQ(screen.grid().sum("CAPACITY"), 1401.85);

    screen.press("F8");
    EXPECT_EQ(screen.text("DEPOTNAME"), "Şube");
    EXPECT_THAT(screen.rows({}, {"SHELFNO"}), ElementsAre("Z-9"));
}

TEST_F(MasterDetail, ALineThatTheDatabaseRefusesStaysToBeCorrected) {
    Screen screen = open<TfrmDepo>();
    expectMessage("SHELF");
    screen.press("Shift+Tab Down").type("A-1\n7").press("F8");
    EXPECT_EQ(screen.text("DEPOTNO"), "01");

    screen.press("Left").type("A-3").press("F2");
    EXPECT_THAT(shelves(), ElementsAre("1|A-1|100.00", "1|A-3|7.00", "2|Z-9|5.00"));
}

/// The contributors' guide shows `example_screen.cpp`, which this program compiles, as it stands.
TEST(ExampleScreen, IsTheOneThatTheContributorsGuideShows) {
    const QString root = QCoreApplication::applicationDirPath() + "/../../..";
    static const QRegularExpression firstBlock("\n## Adding a screen\n.*?\n```cpp\n(.*?)```\n",
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString compiled = readTextFile(root + "/src/platform/ui/tests/example_screen.cpp");
    ASSERT_FALSE(compiled.isEmpty());
    EXPECT_EQ(firstBlock.match(readTextFile(root + "/CONTRIBUTING.md")).captured(1), compiled);
}

TEST_F(MasterDetail, TheGuidesExampleOpensByItsRegisteredNameAndSaves) {
    Screen screen = open("TfrmDepo");
    EXPECT_EQ(screen.text("DEPOTNAME"), "Merkez");
    EXPECT_EQ(screen.text("STATUS"), "Pasif");
    EXPECT_THAT(screen.rows({}, {"SHELFNO"}), ElementsAre("A-1"));

    screen.type("\nMerkez Depo").screenshot("example_screen");
    screen.press("F2");
    EXPECT_THAT(stored("DEPOTNAME", "DEPOT"), ElementsAre("Merkez Depo", "Şube"));
}

} // namespace
} // namespace kavrel
