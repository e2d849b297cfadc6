#include "platform/ui/grid/grid_widget.h"
#include "stock/tests/stock_test.h"

#include <QApplication>
#include <QMouseEvent>

namespace kavrel {
namespace {

using testing::ElementsAre;

struct StockDefinitions : StockScreens {
    static CardDriver openPage(const QString& caption) {
        auto screen = openCard("frmStokTanim", 310);
        screen.clickCell("trlModul", screen.rows("trlModul").indexOf(caption), "ACIKLAMA");
        return screen;
    }

    static void drag(GridView& view, int from, int to) {
        auto& widget = *static_cast<GridWidget*>(view.grid().widget());
        for (const auto& [type, row] : {std::pair{QEvent::MouseButtonPress, from}, {QEvent::MouseButtonRelease, to}}) {
            const QPoint point = widget.revealCell(view.recordAt(row), view.column("MINQTY")).center();
            QMouseEvent event(type, point, widget.viewport()->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget.viewport(), &event);
        }
    }
};

TEST_F(StockDefinitions, EveryPageTakesARow) {
    const std::tuple<const char*, const char*, const char*, const char*> pages[] = {
        {"Stok Giriş", "Sayım", "DOCUMENTTYPE", "ROOT = 302 AND DOCUMENTTYPEID > 0"},
        {"Sevkiyat İşlemleri", "Kargo", "DOCUMENTTYPE", "ROOT = 338"},
        {"Birim Çevrimleri", "ADET\tKUTU\t12\t1", "STOCKUNITDEF", "UNITIDPARENT = 11"},
        {"Nitelik Tanımları", "Mavi", "STOCKGRADEDEF", "GRADEID > 0"},
        {"Paket Tanımları", "Palet", "STOCKPACKAGE", "STOCKPACKAGEID > 0"},
        {"Departman Tanımları", "3\t10", "STOCKDEPARTMAN", "COMPANYID = 11"},
        {"Gümrük Tarife İstatistik Pozisyonları", "9609", "GTYPE", "GTYPEID > 0"},
        {"Com Port Tanımları", "COM3", "COMPORTLIST", "COMPORT = 'COM3'"},
    };
    for (const auto& [caption, typed, table, condition] : pages) {
        auto screen = openPage(caption);
        screen.add().type(typed);
        screen.save();
        EXPECT_EQ(count(table, condition), 1) << caption;
    }
    openPage("Stok Giriş").screenshot("stock_definitions");
}

TEST_F(StockDefinitions, TheMainUnitOfAStockStays) {
    db().execute("DELETE FROM STOCKBARCODES");
    auto units = openPage("Birim Tanımları");
    answer(Yes).to("Sil");
    expectMessage("Tablosunda Var");
    units.command("Sil").clickCell("grdUNITID", 3, "UNITNAME");
    answer(Yes).to("Sil");
    units.command("Sil");
    EXPECT_THAT(rows("SELECT UNITID FROM STOCKUNIT WHERE UNITID < 6 ORDER BY 1"), ElementsAre("1", "2", "3", "5"));
}

TEST_F(StockDefinitions, CategoriesNestAndMoveButNeverIntoThemselves) {
    auto screen = openPage("Kategori Tanımları");
    for (const char* name : {"A", "B", "C"}) {
        screen.add().type(name);
        screen.save();
    }
    const auto parents = [] {
        return rows(
            "SELECT C.CATEGORY, ISNULL(P.CATEGORY, '-') FROM STOCKCATEGORY C LEFT JOIN STOCKCATEGORY P ON P.ID = C.PARENTID ORDER BY 1");
    };
    screen.grid("trlCategories").FullExpand();
    drag(screen.grid("trlCategories"), 0, 2);
    EXPECT_THAT(parents(), ElementsAre("A|-", "B|A", "C|B"));
    drag(screen.grid("trlCategories"), 2, 0);
    EXPECT_THAT(parents(), ElementsAre("A|-", "B|A", "C|A"));
}

TEST_F(StockDefinitions, AMatrixKeepsItsIdsAndFillsAnAssortment) {
    auto matrices = openCard("frmMatrixInfo", 341);
    matrices.add().enter({{"MATRIXNAME", "Beden"}}).addLine({{"MATRIXNO", "S"}}).addLine({{"MATRIXNO", "M"}}).save();
    const QStringList ids = rows("SELECT MATRIXUNIQID FROM MATRIXITEM ORDER BY ITEMNO");
    matrices.change().save().screenshot("matrix");
    EXPECT_EQ(rows("SELECT MATRIXUNIQID FROM MATRIXITEM ORDER BY ITEMNO"), ids);

    db().execute("UPDATE STOCK SET MATRIXID2 = (SELECT MATRIXID FROM MATRIX)");
    expectMessage("Stoklarda Kullanılmış");
    matrices.remove();

    auto assortments = openCard("frmAsortiTanim", 353);
    assortments.add()
        .enter({{"ASORTINO", "A1"}, {"MATRIXID", "Beden"}})
        .clickCell("DBGDetail", 0, "QUANTITY")
        .type("2");
    assortments.save().screenshot("assortment");
    EXPECT_THAT(rows("SELECT MATRIXUNIQID, QUANTITY FROM ASORTIITEM ORDER BY ITEMNO"),
                ElementsAre(ids[1] + "|2", ids[0] + "|0"));
}

TEST_F(StockDefinitions, AGradeHasPricesAndStaysOnceItHasMoved) {
    insert("STOCKGRADEDEF", {{"GRADEID", 5}, {"GRADENAME", "Mavi"}});
    auto grades = openCard("frmStokNitelik", 320);
    grades.add()
        .enter({{"STOCKNO", "KALEM"}, {"GRADEID", "Mavi"}})
        .addLine({{"STOCKPRICETYPEID", "Perakende"}, {"PRICE", "17"}})
        .save();
    grades.screenshot("grade_prices");
    EXPECT_THAT(
        rows(
            "SELECT G.STOCKID, G.GRADEID, I.PRICE FROM STOCKGRADE G JOIN STOCKGRADEITEM I ON I.STOCKGRADEID = G.STOCKGRADEID"),
        ElementsAre("900|5|17"));
    insert("STOCKTRANS", {{"STOCKID", Pen}, {"GRADEID", 5}, {"TRANSDATE", ServerDate()}});
    expectMessage("Hareket Görmüş");
    grades.remove();
}

TEST_F(StockDefinitions, KeepsCustomsCodes) {
    openCard("frmGTIPTanim", 346)
        .add()
        .enter({{"GTYPENO", "9609.10"}, {"UNITID", "KUTU"}})
        .save()
        .screenshot("customs_code");
    EXPECT_THAT(rows("SELECT GTYPENO, UNITID, STATUS FROM GTYPE"), ElementsAre("9609.10|11|2"));
}

} // namespace
} // namespace kavrel
