#include "stock/imports/spreadsheet_reader.h"
#include "stock/tests/stock_test.h"

#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// Writes a workbook as Excel does: texts as shared strings, numbers as numbers.
void writeWorkbook(const QString& path, const std::vector<std::vector<QVariant>>& rows) {
    lxw_workbook* book = workbook_new(path.toUtf8());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& cell = rows[r][c];
            if (cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int)
                worksheet_write_number(sheet, r, c, cell.toDouble(), nullptr);
            else if (!cell.toString().isEmpty())
                worksheet_write_string(sheet, r, c, cell.toString().toUtf8(), nullptr);
        }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

QString written(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

QStringList joined(const SheetCells& cells) {
    QStringList rows;
    for (const QStringList& row : cells)
        rows << row.join('|');
    return rows;
}

TEST(SpreadsheetReader, ReadsWorkbooksAndSeparatedTextAsCellText) {
    QTemporaryDir folder;
    const QString book = folder.filePath("liste.xlsx");
    writeWorkbook(book, {{"Barkod", "Ürün No", "Fiyat"}, {"8690001", "KLM-1", 12.5}, {QString(), "SLG", 3}});
    EXPECT_THAT(joined(readSpreadsheet(book)), ElementsAre("Barkod|Ürün No|Fiyat", "8690001|KLM-1|12,5", "|SLG|3"));

    // Excel on a Turkish workstation writes semicolons; a quoted field keeps its separators, quotes and line breaks.
    const QString text =
        written(folder, "liste.csv", "\xEF\xBB\xBFNo;Ad\r\nA1;\"Kalem; \"\"kırmızı\"\"\"\r\nA2;Silgi\r\n");
    EXPECT_THAT(joined(readSpreadsheet(text)), ElementsAre("No|Ad", "A1|Kalem; \"kırmızı\"", "A2|Silgi"));

    for (const auto& [name, bytes] : {std::pair{"resim.png", QByteArray("\x89PNG\r\n\x1a\n....")},
                                      {"bozuk.xlsx", QByteArray("PK\x03\x04 not a workbook")},
                                      {"bozuk.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 truncated", 20)}}) {
        try {
            readSpreadsheet(written(folder, name, bytes));
            ADD_FAILURE() << name << " was read";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "Dosya okunamadı. Excel (.xlsx, .xls) ya da CSV dosyası seçiniz.") << name;
        }
    }
}

/// The import screen of the menu, with a sheet whose columns follow the grid's first ones.
class StockImport : public StockScreens {
protected:
    QTemporaryDir folder;
    QString book = folder.filePath("stoklar.xlsx");

    CardDriver open() {
        auto screen = openCard("frmStokFiyatExcelGuncelle", 352);
        screen.fill("edtPath", book);
        return screen;
    }

    /// The grid's columns in their first order: ten barcodes, number, name, second name, type, type name,
    /// description, unit, unit name, six prices, VAT, purchase VAT, warehouse, warehouse number, group code...
    static std::vector<QVariant> row(const QString& barcode, const QString& number, const QString& name,
                                     const QString& description, const QString& unit, double price1, double price2,
                                     const QString& group, double opening) {
        std::vector<QVariant> cells(45);
        cells[0] = barcode;
        cells[10] = number;
        cells[11] = name;
        cells[15] = description;
        cells[17] = unit;
        cells[18] = price1;
        cells[19] = price2;
        cells[24] = 20;
        cells[28] = group;
        if (opening != 0)
            cells[43] = opening;
        return cells;
    }
};

TEST_F(StockImport, ASheetBecomesStockCardsWithPricesBarcodesUnitsAndOpeningBalances) {
    insert("STOCKPRICE", {{"STOCKID", Pen}, {"GRADEID", 1}, {"STOCKPRICETYPEID", Retail}, {"PRICE", 20}});
    writeWorkbook(book, {{"başlık"},
                         row("8691234567890", "KALEM", "Kurşun Kalem HB", "Yeni açıklama", "ADET", 17.5, 10, "", 0),
                         row("86912345", "DEFTER", "Defter A4", "", "PAKET", 42, 30.25, "KIRTASIYE", 12),
                         row("96385074", "SILGI", "Silgi", "", "ADET", 5, 2, "KIRTASIYE", 0)});
    auto screen = open();
    screen.click("btnExcelToScreen");
    EXPECT_THAT(screen.rows("grdStokList", {"BARKOD", "STOKNO", "URUNADI", "BIRIM", "FIYAT1", "GROUPCODE", "DEVIR"}),
                ElementsAre("8691234567890|KALEM|Kurşun Kalem HB|ADET|17,5||",
                            "86912345|DEFTER|Defter A4|PAKET|42|KIRTASIYE|12",
                            "96385074|SILGI|Silgi|ADET|5|KIRTASIYE|"));

    screen.enter({{"STOCKPRICETYPEID1", "Perakende"}, {"STOCKPRICETYPEID2", "Alış"}, {"UPcomboDevirFiyat", "Fiyat 2"}});
    screen.click("edtSTOKAC");
    screen.screenshot("stock_import");
    expectMessage("Gönderim Tamamlandı.");
    screen.click("btnScreenToDorv");

    // KALEM is updated, DEFTER is new, and SILGI is new as well: the barcode it names belongs to KALEM already.
    EXPECT_THAT(
        rows("SELECT STOCKNO, STOCKNAME, DESCRIPTION, GROUPCODE, STOCKTYPE, STATUS FROM STOCK ORDER BY STOCKID"),
        ElementsAre("KALEM|Kurşun Kalem HB|Yeni açıklama||900|2", "DEFTER|Defter A4||KIRTASIYE|900|2",
                    "SILGI|Silgi||KIRTASIYE|900|2"));
    EXPECT_THAT(rows("SELECT GRADEID, STOCKPRICETYPEID, PRICE FROM STOCKPRICE WHERE STOCKID = 900 ORDER BY 1, 2"),
                ElementsAre("0|1|17.5", "0|2|10", "1|1|20"))
        << "a grade's own price stays";
    EXPECT_THAT(pricesOf("DEFTER"), ElementsAre("1|42", "2|30.25"));
    EXPECT_THAT(rows("SELECT S.STOCKNO, B.BARCODE, B.BARCODETYPE FROM STOCKBARCODES B JOIN STOCK S ON S.STOCKID = "
                     "B.STOCKID ORDER BY B.BARCODE"),
                ElementsAre("DEFTER|86912345|1", "KALEM|8691234567890|2", "KALEM|96385074|1"));
    EXPECT_THAT(rows("SELECT UNITNAME FROM STOCKUNIT WHERE UNITNAME IN ('ADET', 'PAKET') ORDER BY 1"),
                ElementsAre("ADET", "PAKET"));
    EXPECT_THAT(rows("SELECT S.STOCKNO, T.QENTRY, T.PRICE, T.TOTAL, T.DESCRIPTION FROM STOCKTRANS T JOIN STOCK S ON "
                     "S.STOCKID = T.STOCKID WHERE T.ROOT = 301 AND T.TRANSTYPE = 3544"),
                ElementsAre("DEFTER|12|30.25|363.00|Devir - Excel"));
    EXPECT_EQ(count("GLBSPECDEF", "ROOT = 'VE_STOCK' AND ROOTFIELD = 'GROUPCODE' AND CODE = 'KIRTASIYE'"), 1);
    EXPECT_EQ(screen.rows("grdStokList", {"STOCKID"}).value(1),
              rows("SELECT STOCKID FROM STOCK WHERE STOCKNO = 'DEFTER'").value(0));

    // The same sheet again updates the opening balance instead of adding another.
    expectMessage("Gönderim Tamamlandı.");
    screen.click("btnScreenToDorv");
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 301 AND TRANSTYPE = 3544"), 1);
    EXPECT_EQ(count("STOCK"), 3);
}

TEST_F(StockImport, RowsThatCannotBeWrittenAreListedAndNothingIsWritten) {
    writeWorkbook(book, {{"başlık"},
                         row("", "YENI1", "Yeni 1", "", "", 1, 0, "", 0),
                         row("", "YENI2", "Yeni 2", QString(120, 'x'), "", 1, 0, "", 0),
                         row("", "YENI3", "Yeni 3", "", "ÇOK UZUN BİRİM", 1, 0, "", 5)});
    auto screen = open();
    screen.click("btnExcelToScreen");
    screen.enter({{"STOCKPRICETYPEID1", "Perakende"}});
    screen.click("edtSTOKAC");
    expectMessage(
        "Hatalı satırlar var, hiçbir satır yazılmadı.\r\n\r\nSatır 2: Açıklama en çok 100 karakter olabilir.\r\n"
        "Satır 3: Birim Adı en çok 10 karakter olabilir.\r\nSatır 3: Devir miktarı var, Devir Fiyatı seçiniz.");
    screen.click("btnScreenToDorv");
    EXPECT_EQ(count("STOCK"), 1);
    EXPECT_FALSE(screen.control("actFaturaOlustur").Enabled());
}

TEST_F(StockImport, TheShownColumnsTakeTheSheetsColumnsInTheirOrderAndSayWhichAtOnce) {
    writeWorkbook(book, {{"başlık"}, {"KALEM", "Kurşun Kalem"}});
    auto screen = open();
    GridView& grid = screen.grid("grdStokList");
    const auto caption = [&](const QString& field) { return QString(grid.column(field).Caption()); };
    EXPECT_EQ(caption("BARKOD"), "Barkod\n (A) ");
    EXPECT_EQ(caption("DEPOTID"), "Depot Ref.\n (AA) ");

    for (const QString barcode :
         {"BARKOD", "BARKOD2", "BARKOD3", "BARKOD4", "BARKOD5", "BARKOD6", "BARKOD7", "BARKOD8", "BARKOD9", "BARKOD10"})
        grid.column(barcode).Visible = false;
    EXPECT_EQ(caption("STOKNO"), "Ürün No\n (A) ") << "hiding a column names the columns after it again";
    grid.column("URUNADI").setIndex(0);
    EXPECT_EQ(caption("URUNADI"), "Ürün Adı\n (A) ") << "and so does moving one";
    EXPECT_EQ(caption("STOKNO"), "Ürün No\n (B) ");

    screen.click("btnExcelToScreen");
    EXPECT_THAT(screen.rows("grdStokList", {"URUNADI", "STOKNO", "BARKOD"}), ElementsAre("KALEM|Kurşun Kalem|"));
}

TEST_F(StockImport, CodesMatchAsTheDatabaseComparesThemWithoutRegardToCase) {
    insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "KIRTASİYE"}});
    writeWorkbook(book, {{"başlık"}, row("", "kalem", "Kurşun Kalem 2B", "", "düzine", 17.5, 0, "kırtasiye", 0)});
    auto screen = open();
    screen.click("btnExcelToScreen");
    screen.click("edtSTOKAC");
    expectMessage("Gönderim Tamamlandı.");
    screen.click("btnScreenToDorv");
    EXPECT_THAT(rows("SELECT STOCKID, STOCKNO, STOCKNAME, UNITID FROM STOCK"),
                ElementsAre("900|kalem|Kurşun Kalem 2B|14"))
        << "the stock of that number is updated, and takes the unit of that name";
    EXPECT_EQ(count("STOCKUNIT", "UNITNAME = 'DÜZİNE'"), 1);
    EXPECT_EQ(count("GLBSPECDEF", "ROOT = 'VE_STOCK' AND ROOTFIELD = 'GROUPCODE'"), 1);
}

TEST_F(StockImport, ACellThatIsNoNumberStopsTheReadWithItsPlace) {
    std::vector<QVariant> wrong = row("", "A", "A", "", "", 0, 0, "", 0);
    wrong[18] = "on iki";
    writeWorkbook(book, {{"başlık"}, row("", "B", "B", "", "", 1, 0, "", 0), wrong});
    auto screen = open();
    expectMessage("Satır 3, S sütunu (Fiyat 1): \"on iki\" sayıya çevrilemedi.");
    screen.click("btnExcelToScreen");
    EXPECT_THAT(screen.rows("grdStokList", {"STOKNO"}), ElementsAre("B"));
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(StockImport, VariantRowsMakeTheirParentAndTheLinksOfTheirMatrixValues) {
    for (const auto& [id, name] : {std::pair{1, "Beden"}, {2, "Renk"}, {3, "Kalıp"}})
        insert("MATRIX", {{"MATRIXID", id}, {"MATRIXNAME", name}, {"STATUS", 2}});
    const auto variant = [](const QString& size) {
        std::vector<QVariant> cells(49);
        cells[10] = "TSHIRT";
        cells[11] = "Tişört";
        cells[18] = 100;
        cells[46] = size;
        cells[47] = "Mavi";
        cells[48] = "Düz";
        return cells;
    };
    writeWorkbook(book, {{"başlık"}, variant("S"), variant("M")});
    for (int send = 0; send < 2; ++send) {
        auto screen = open();
        screen.click("btnExcelToScreen");
        screen.enter(
            {{"STOCKPRICETYPEID1", "Perakende"}, {"MATRIXID", "Beden"}, {"MATRIXID2", "Renk"}, {"MATRIXID3", "Kalıp"}});
        screen.click("edtSTOKAC");
        expectMessage("Gönderim Tamamlandı.");
        screen.click("btnScreenToDorv").close();
    }
    // The second send found the same variants.
    EXPECT_THAT(
        rows("SELECT S.STOCKNO, S.STOCKNAME, S.MATRIX, P.STOCKNO FROM STOCK S LEFT JOIN STOCK P ON P.COMPANYID "
             "= S.COMPANYID AND P.STOCKID = S.MATRIXSTOCKID WHERE S.STOCKNO LIKE 'TSHIRT%' ORDER BY S.STOCKNO"),
        ElementsAre("TSHIRT|Tişört|1|", "TSHIRT-1|Tişört-S-Mavi-Düz||TSHIRT", "TSHIRT-2|Tişört-M-Mavi-Düz||TSHIRT"));
    EXPECT_THAT(rows("SELECT M.MATRIXNO, V.STOCKNO FROM STOCKMATRIX X JOIN STOCK V ON V.STOCKID = X.PARENTSTOCKID JOIN "
                     "MATRIXITEM M ON M.MATRIXUNIQID = X.MATRIXITEMID ORDER BY X.ITEMNO"),
                ElementsAre("S|TSHIRT-1", "M|TSHIRT-2"));
    EXPECT_EQ(count("STOCKMATRIXACCESS"), 4);
    EXPECT_EQ(count("MATRIXITEM"), 4);
    EXPECT_EQ(count("STOCKPRICE", "PRICE = 100 AND STOCKPRICETYPEID = 1"), 2) << "each variant";
}

} // namespace
} // namespace kavrel
