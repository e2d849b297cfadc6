#include "stock/scales/label_scale_files.h"

#include "core/settings/cipher.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "stock/tests/stock_test.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using namespace scales;
using testing::ElementsAre;

TEST(LabelScaleFiles, KeysItemCodesAndPricesTakeTheirFixedPlaces) {
    const ScaleProduct weighed{.stockId = 7,
                               .stockName = "Beyaz Peynir",
                               .price = 3.5,
                               .storedBarcode = "2712345",
                               .shelfLife = 5,
                               .barcodeType = Weighed};
    EXPECT_EQ(scaleKey(weighed), "2345");
    EXPECT_EQ(scaleItemCode(weighed), "12345");
    EXPECT_EQ(scalePrice(3.5), "350     ");
    EXPECT_EQ(scalePrice(12.999), "1299    ") << "cut, not rounded";
    EXPECT_EQ(labelLine(weighed, ','), "2712345 2712345000000Beyaz Peynir            3,50");
    EXPECT_EQ(labelLine(weighed, '.'), "2712345 2712345000000Beyaz Peynir            3.50")
        << "the workstation's separator, whatever the program shows";
    EXPECT_EQ(codeLine(weighed), "2345;Beyaz Peynir                ;350     ;  5;1;12345");
    EXPECT_EQ(pluLine(weighed).count('\t'), 9);
    EXPECT_TRUE(pluLine(weighed).startsWith("2345\tBeyaz Peynir                \t" + QString(28, ' ') +
                                            "\t350     \t  5\t0   \t12345 \t27\t0  \t"));

    const ScaleProduct ean{.stockId = 42,
                           .stockName = "Süt",
                           .price = 20,
                           .storedBarcode = "8690000000042",
                           .keyNumber = 7,
                           .barcodeType = Ean13};
    EXPECT_EQ(scaleKey(ean), "7   ");
    EXPECT_EQ(scaleItemCode(ean), "   42");
    EXPECT_EQ(scaleBarcode({.storedBarcode = "123", .barcodeType = Weighed}), "00123");

    EXPECT_THROW(scaleKey({.storedBarcode = "27AB345", .barcodeType = Weighed}), Error);
}

/// A scale of the shop, whose files go into a folder of its own.
class LabelScales : public StockScreens {
protected:
    LabelScales() {
        insert("STOCK", {{"STOCKID", 901},
                         {"STOCKNO", "PEYNIR"},
                         {"STOCKNAME", "Beyaz Peynir Şişli"},
                         {"STOCKTYPE", 900},
                         {"UNITID", 1},
                         {"STATUS", 2},
                         {"SHELFLIFE", 5}});
        insert("STOCKBARCODES", {{"STOCKID", 901}, {"UNITID", 1}, {"BARCODETYPE", Weighed}, {"BARCODE", "2712345"}});
        insert("STOCKPRICE",
               {{"STOCKID", 901}, {"GRADEID", 0}, {"STOCKPRICETYPEID", Retail}, {"PRICE", 3.5}, {"CURRCODE", "TL"}});
    }

    void defineScale(const QString& type) {
        insert("TERAZITANIMLARI", {{"TERAZIID", 1},
                                   {"TERAZINO", type},
                                   {"TERAZIADI", "Şarküteri"},
                                   {"STOCKPRICETYPEID", Retail},
                                   {"DOSYAYOLU", folder.path()},
                                   {"SIFRE", LibEncryptString("gizli")}});
    }

    QTemporaryDir folder;
};

TEST_F(LabelScales, TheWeighedProductsGoIntoTheScalesFilesInItsCodePage) {
    defineScale("CAS");
    Screen scales = open("TfrmTeraziTanimlari");
    scales.click("btnStoklariGetir");
    scales.screenshot("label_scales");
    scales.click("btnDosyaOlustur");

    const QByteArray codes = readFile(folder.filePath("CASCL.txt"));
    EXPECT_EQ(codes, toCodePage(QString("2345;Beyaz Peynir Şişli          ;350     ;  5;1;12345\r\n"), CodePage::Ansi));
    EXPECT_TRUE(codes.contains('\xFE')) << "ş in code page 1254";
    EXPECT_EQ(readFile(folder.filePath("CASLP.txt")).count("\r\n"), 1);
    EXPECT_EQ(readFile(folder.filePath("CASLP.PLU")).count('\t'), 9);
    EXPECT_FALSE(QFile::exists(folder.filePath("ScanCode.xls")));

    // The pen's EAN 8 code goes only into the workbook of all other barcodes.
    scales.focus("chkTUMSTOKLAR").press("Space").click("btnStoklariGetir").click("btnDosyaOlustur");
    EXPECT_TRUE(QFile::exists(folder.filePath("ScanCode.xls")));
    EXPECT_EQ(readFile(folder.filePath("CASCL.txt")).count("\r\n"), 2);

    scales.click("btnKapat");
    const QStringList stored = rows("SELECT TERAZIID, TERAZIADI, SIFRE FROM TERAZITANIMLARI");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].startsWith("1|Şarküteri|"));
    EXPECT_FALSE(stored[0].contains("gizli")) << "the password stays enciphered";
    EXPECT_EQ(LibDecryptString(stored[0].section('|', 2)), "gizli");
}

TEST_F(LabelScales, AScaleThatReadsAnAccessDatabaseGetsNoFiles) {
    defineScale("DENSINET15");
    Screen scales = open("TfrmTeraziTanimlari");
    expectMessage("DENSI NET15");
    scales.click("btnDosyaOlustur");
    EXPECT_FALSE(QFile::exists(folder.filePath("CASCL.txt")));
}

} // namespace
} // namespace kavrel
