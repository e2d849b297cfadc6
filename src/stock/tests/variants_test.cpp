#include "forms/library/variant_matrix.h"
#include "forms/slips/slip_ports.h"
#include "platform/data/memory_data.h"
#include "platform/ui/grid/grid.h"
#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A shirt in colours (blue, red) and sizes (S, M, L), whose card has no variants yet.
class Variants : public StockScreens {
protected:
    static constexpr int Shirt = 950, Colour = 1, Size = 2, Blue = 11, Red = 12, Small = 21, Medium = 22, Large = 23;

    Variants() {
        insert("MATRIX", {{"MATRIXID", Colour}, {"MATRIXNAME", "Renk"}, {"STATUS", 2}});
        insert("MATRIX", {{"MATRIXID", Size}, {"MATRIXNAME", "Beden"}, {"STATUS", 2}});
        const std::tuple<int, int, int, const char*> values[] = {{Colour, 1, Blue, "Mavi"},
                                                                 {Colour, 2, Red, "Kırmızı"},
                                                                 {Size, 1, Small, "S"},
                                                                 {Size, 2, Medium, "M"},
                                                                 {Size, 3, Large, "L"}};
        for (const auto& [matrix, itemNo, id, name] : values)
            insert("MATRIXITEM", {{"MATRIXID", matrix},
                                  {"ITEMNO", itemNo},
                                  {"MATRIXUNIQID", id},
                                  {"MATRIXNO", name},
                                  {"ORDBY", itemNo}});
        insert("STOCK", {{"STOCKID", Shirt},
                         {"STOCKNO", "GOMLEK"},
                         {"STOCKNAME", "Gömlek"},
                         {"STOCKTYPE", 900},
                         {"UNITID", 1},
                         {"DEPOTID", 1},
                         {"STATUS", 2},
                         {"CURRCODE", "TL"},
                         {"MATRIX", 1},
                         {"MATRIXID", Colour},
                         {"MATRIXID2", Size}});
    }

    void allow(int matrix, std::initializer_list<int> values) {
        for (int value : values)
            insert("STOCKMATRIXACCESS", {{"STOCKID", Shirt}, {"MATRIXID", matrix}, {"MATRIXUNIQID", value}});
    }
    static QStringList variantCards() {
        return rows("SELECT STOCKNAME FROM STOCK WHERE MATRIXSTOCKID = 950 ORDER BY STOCKNAME");
    }
    static QStringList variantRows() {
        return rows("SELECT MATRIXITEMID, MATRIXITEMID2, CASE WHEN PARENTSTOCKID > 0 THEN 'kart' ELSE '-' END "
                    "FROM STOCKMATRIX WHERE STOCKID = 950 ORDER BY 1, 2");
    }
    /// Saves the variant window, keeping the prices and leaving the barcodes.
    void saveVariants(Screen& window) {
        answer(No).to("Fiyatları Güncellensin");
        answer(No).to("Barkod düzenlemesi");
        window.click("BTNKaydet").close();
    }
};

TEST_F(Variants, TheMatrixHasARowForEachFirstAndThirdValueAndAColumnForEachSecond) {
    allow(Size, {Medium});
    TupMemoryData matrix;
    TupAdvGrid grid;
    MatrixOlustur(grid.view(), Shirt, matrix, ftBoolean, nullptr, false);
    QStringList columns;
    for (const Field* field : matrix.Fields())
        columns.append(field->FieldName() + (isMatrixCell(*field) ? "=" + QString::number(field->Tag) : ""));
    EXPECT_THAT(columns, ElementsAre("MATRIXUNIQID", "MATRIXUNIQID3", "BOYUT3", "BOYUT2_2_2=22"));
    // Without any allowed value, the first matrix offers all of its own; without a third there is one row each.
    EXPECT_EQ(matrix.RecordCount(), 2);

    // A third matrix without values leaves no row at all.
    insert("MATRIX", {{"MATRIXID", 3}, {"MATRIXNAME", "Kalıp"}, {"STATUS", 2}});
    db().execute("UPDATE STOCK SET MATRIXID3 = 3 WHERE STOCKID = 950");
    MatrixOlustur(grid.view(), Shirt, matrix, ftBoolean, nullptr, false);
    EXPECT_EQ(matrix.RecordCount(), 0);

    db().execute("UPDATE STOCK SET MATRIXID3 = 2 WHERE STOCKID = 950");
    allow(Colour, {Blue, Red});
    TupMemoryData quantities;
    quantities.declare("DEPOTID", ftInteger);
    MatrixOlustur(grid.view(), Shirt, quantities, ftFloat, nullptr, true);
    EXPECT_EQ(quantities.Fields().front()->FieldName(), "DEPOTID");
    TupMemoryData& matrix2 = quantities;
    QStringList cells;
    for (int row = 0; row < matrix2.rowCount(); ++row)
        cells.append(matrix2.valueAt(row, matrix2["MATRIXUNIQID"]).toString() + "/" +
                     matrix2.valueAt(row, matrix2["BOYUT3"]).toString());
    EXPECT_THAT(cells, ElementsAre("11/M", "12/M"));
}

TEST_F(Variants, AreChosenOnTheCardAndMadeByTickingTheirCells) {
    auto stocks = openStocks();
    stocks.goTo("STOCKNO", "GOMLEK").change().click("Ayrıntılar");
    whenShown("TfrmMatrisSecim", [this](Screen dialog) {
        dialog.screenshot("variant_values");
        expectMessage("Bu Beden Tanımlı");
        dialog.fill("edtYeni", "m").click("btnEkle");
        dialog.fill("edtYeni", "XL").click("btnEkle");
        EXPECT_THAT(dialog.rows("grdMatris", {"ACCESS", "MATRIXNO"}),
                    ElementsAre("Hayır|S", "Hayır|M", "Hayır|L", "Evet|XL"));
        dialog.clickCell("grdMatris", 1, "ACCESS").click("btnOk");
    });
    stocks.clickPicker("edtMATRIXID2");
    whenShown("TfrmMatrisSecim", [](Screen dialog) { dialog.click("btnOk"); });
    stocks.clickPicker("edtMATRIXID");
    EXPECT_EQ(count("MATRIXITEM", "MATRIXNO = 'XL'"), 1);

    whenShown("TfrmStokMatrisTanim", [this](Screen window) {
        EXPECT_THAT(window.rows("grdBoyut1", {"MATRIXNAME"}), IsEmpty());
        answer(Yes).to("İptal edilecek");
        window.close();
    });
    stocks.save();
}

TEST_F(Variants, ATickedCellBecomesOneVariantCardWhoseTickThenStays) {
    allow(Colour, {Blue, Red});
    allow(Size, {Small, Medium});
    auto stocks = openStocks();
    stocks.goTo("STOCKNO", "GOMLEK").change();
    whenShown("TfrmStokMatrisTanim", [this](Screen window) {
        EXPECT_THAT(window.rows("grdBoyut1", {"MATRIXNAME"}), ElementsAre("Kırmızı - [12]", "Mavi - [11]"));
        window.clickCell("grdBoyut1", 1, "MATRIXNAME").clickCell("grdMatrixGrid", 0, "BOYUT2_2_2");
        window.clickCell("grdBoyut1", 0, "MATRIXNAME").clickCell("grdMatrixGrid", 0, "BOYUT2_2_1");
        window.screenshot("variant_matrix");
        saveVariants(window);
    });
    stocks.save();
    EXPECT_THAT(variantCards(), ElementsAre("Gömlek - Kırmızı - S - ", "Gömlek - Mavi - M - "));
    EXPECT_THAT(variantRows(), ElementsAre("11|22|kart", "12|21|kart"));

    whenShown("TfrmStokMatrisTanim", [this](Screen window) {
        window.clickCell("grdBoyut1", 1, "MATRIXNAME");
        expectMessage("Bu Stok Kartı Açılmıştır. Silemezsiniz.");
        window.clickCell("grdMatrixGrid", 0, "BOYUT2_2_2");
        EXPECT_THAT(window.rows("grdMatrixGrid", {"BOYUT2_2_1", "BOYUT2_2_2"}), ElementsAre("Hayır|Evet"));
        saveVariants(window);
    });
    stocks.change().save();
    EXPECT_EQ(variantCards().size(), 2);
}

TEST_F(Variants, BarcodesOfTheVariantsAreCorrectedOneByOne) {
    for (const auto& [id, no] : {std::pair{951, "GOMLEK - 1"}, {952, "GOMLEK - 2"}})
        insert("STOCK", {{"STOCKID", id}, {"STOCKNO", no}, {"STOCKNAME", no}, {"MATRIXSTOCKID", Shirt}, {"UNITID", 1}});
    insert("STOCKBARCODES", {{"STOCKID", 951}, {"UNITID", 1}, {"ITEMNO", 1}, {"BARCODE", "11111111"}});
    insert("STOCKBARCODES", {{"STOCKID", 951}, {"UNITID", 1}, {"ITEMNO", 2}, {"BARCODE", "22222222"}});
    allow(Colour, {Blue});
    allow(Size, {Small});
    auto stocks = openStocks();
    stocks.goTo("STOCKNO", "GOMLEK").change();
    whenShown("TfrmStokMatrisTanim", [this](Screen window) {
        answer(No).to("Fiyatları Güncellensin");
        answer(Yes).to("Barkod düzenlemesi");
        whenShown("TfrmVariantBarcodes", [](Screen barcodes) {
            EXPECT_THAT(barcodes.rows("grdBarcodes", {"STOCKNO", "BARCODE"}),
                        ElementsAre("GOMLEK - 1|11111111", "GOMLEK - 1|22222222", "GOMLEK - 2|"));
            barcodes.clickCell("grdBarcodes", 1, "BARCODE").type("8690000000012").press("Down");
            barcodes.screenshot("variant_barcodes");
            barcodes.click("btnOk");
        });
        window.click("BTNKaydet").close();
    });
    stocks.save();
    EXPECT_THAT(rows("SELECT STOCKID, BARCODE, BARCODETYPE FROM STOCKBARCODES WHERE STOCKID > 950 ORDER BY 2"),
                ElementsAre("951|11111111|1", "951|8690000000012|2"));
}

/// Quantities by matrix, and the assortments that keep them.
class MatrixEntry : public Variants {
protected:
    MatrixEntry() {
        allow(Colour, {Blue, Red});
        allow(Size, {Small, Medium});
        const std::tuple<int, int, int, int> variants[] = {
            {1, Blue, Small, 112}, {2, Blue, Medium, 12}, {3, Red, Small, 13}};
        for (const auto& [itemNo, colour, size, stock] : variants) {
            insert("STOCKMATRIX", {{"STOCKID", Shirt},
                                   {"ITEMNO", itemNo},
                                   {"MATRIXITEMID", colour},
                                   {"MATRIXITEMID2", size},
                                   {"MATRIXITEMID3", 0},
                                   {"PARENTSTOCKID", stock}});
            insert("STOCK", {{"STOCKID", stock},
                             {"STOCKNO", "G" + QString::number(stock)},
                             {"STOCKNAME", "Gömlek " + QString::number(stock)},
                             {"MATRIXSTOCKID", Shirt}});
        }
        db().execute("UPDATE STOCK SET MATRIXID3 = 0 WHERE STOCKID = 950");
    }

    static QStringList shares(const std::vector<AssortmentContents::Share>& found) {
        QStringList text;
        for (const auto& share : found)
            text.append(QString("%1:%2").arg(share.stockId).arg(share.quantity));
        return text;
    }
};

TEST_F(MatrixEntry, FilledCellsBecomeVariantsAndAnAssortmentKeepsThem) {
    std::vector<AssortmentContents::Share> entered;
    whenShown("TfrmMatrisStokGiris", [this](Screen window) {
        EXPECT_THAT(window.rows("grdBoyut1", {"MATRIXNAME"}), ElementsAre("Mavi - [11]", "Kırmızı - [12]"));
        window.clickCell("grdMatrixGrid", 0, "BOYUT2_2_1").type("3").press("Tab").type("-2").press("Tab");
        window.clickCell("grdBoyut1", 1, "MATRIXNAME")
            .clickCell("grdMatrixGrid", 0, "BOYUT2_2_1")
            .type("5")
            .press("Tab");
        answerInput("Asorti Açıklaması", "Yaz");
        answerMenu("Asorti Kaydet");
        window.click("btnAsorti");
        answerInput("Asorti Açıklaması", "Yaz");
        answerMenu("Asorti Kaydet");
        window.click("btnAsorti");
        window.screenshot("matrix_entry");
        window.click("btnOk");
    });
    entered = variantEntry->ask(Shirt, Colour);
    EXPECT_THAT(shares(entered), ElementsAre("112:3", "13:5"));
    EXPECT_THAT(rows("SELECT ASORTINO, CASE WHEN BARCODE = CONCAT('AS950-', ASORTIID) THEN 'ok' END FROM ASORTI"),
                ElementsAre("Yaz|ok"));
    EXPECT_THAT(rows("SELECT MID, MID2, QUANTITY FROM ASORTIITEM ORDER BY ITEMNO"), ElementsAre("11|21|3", "12|21|5"));

    // An earlier day's assortment of the same name stays beside the new one.
    db().execute("UPDATE ASORTI SET INSERTDATE = DATEADD(DAY, -1, INSERTDATE)");
    const int assortment = db().scalar("SELECT ASORTIID FROM ASORTI").toInt();
    EXPECT_THAT(shares(assortmentContents->sharesOf(Shirt, assortment)), ElementsAre("112:3", "13:5"));
    whenShown("TfrmMatrisStokGiris", [this](Screen window) {
        window.fill("edtCARPAN", "2");
        window.edit("edtASORTIID").setEditValue(db().scalar("SELECT ASORTIID FROM ASORTI"));
        answerInput("Asorti Açıklaması", "Yaz");
        answerMenu("Asorti Kaydet");
        window.click("btnAsorti");
        window.click("btnOk");
    });
    EXPECT_THAT(shares(variantEntry->ask(Shirt, Colour)), ElementsAre("112:6", "13:10"));
    EXPECT_EQ(count("ASORTI"), 2);
}

TEST_F(MatrixEntry, AnAssortmentNamedLikeAVariantTakesOnlyThatVariant) {
    insert("ASORTI", {{"ASORTIID", 5}, {"ASORTINO", "Gömlek 12"}, {"STOCKID", Shirt}, {"STATUS", 2}});
    for (const auto& [itemNo, colour, size] : {std::tuple{1, Blue, Small}, {2, Blue, Medium}})
        insert("ASORTIITEM",
               {{"ASORTIID", 5}, {"ITEMNO", itemNo}, {"MID", colour}, {"MID2", size}, {"MID3", 0}, {"QUANTITY", 4}});
    // 112 holds the name too, but its own id was not among those collected.
    db().execute("UPDATE STOCK SET STOCKNAME = 'Gömlek 12' WHERE STOCKID = 12");
    EXPECT_THAT(shares(assortmentContents->sharesOf(Shirt, 5)), ElementsAre("12:4"));
}

} // namespace
} // namespace kavrel
