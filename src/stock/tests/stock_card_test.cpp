#include "core/screens/rights.h"
#include "core/settings/settings.h"
#include "platform/ui/screen.h"
#include "stock/tests/stock_test.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace kavrel {
namespace {

using testing::ElementsAre;
using StockCard = StockScreens;

TEST_F(StockCard, IsEnteredWithUnitsBarcodesPricesAndAnOpeningBalance) {
    insert("STOCKUNITDEF", {{"UNITID", 1}, {"UNITIDPARENT", Box}, {"UNITMULT", 12}, {"UNITDIV", 1}});
    insert("STOCKCATEGORY", {{"CATEGORY", "Kırtasiye"}});
    auto stocks = openStocks();
    stocks.add().enter({{"STOCKNO", "SILGI"},
                        {"STOCKNAME", "Yumuşak Silgi %100"},
                        {"UNITID", "ADET"},
                        {"DEPOTID", "Merkez"},
                        {"VATSALES", "20"}});
    stocks.clickCell("grdStockPrice", 0, "PRICE").type("12,5\t");
    EXPECT_THAT(stocks.rows("grdStockPrice", {"STOCKPRICETYPENAME", "PRICEINVAT"}),
                ElementsAre("Perakende|15,00", "Alış|0,00"));
    stocks.screenshot("stock_card_prices");
    stocks.addRow("grdStockUnits", {{"UNITID", "KUTU"}})
        .addRow("grdStockUnits", {{"UNITID", "KOLİ"}, {"UNITMULT", "144"}});
    stocks.addRow("grdStockBarcodes", {{"BARCODE", "8690000000012"}})
        .addRow("grdStockBarcodes", {{"BARCODETYPE", "DİĞER"}, {"BARCODE", "KOLI-1"}, {"UNITID", "KOLİ"}})
        .screenshot("stock_card_barcodes");
    stocks.focus("trlCategories").press("Space");
    stocks.save().change().addRow("grdStockDevir", {{"QENTRY", "100"}, {"PRICE", "7,25"}});
    stocks.addRow("grdStockDevir", {{"QENTRY", "0"}})
        .addRow("grdStockDevir", {{"DEPOTID", "Şube"}, {"QENTRY", "20"}})
        .save();
    stocks.click("Ayrıntılar").screenshot("stock_card_facts");

    EXPECT_EQ(stocks["QREM"].AsFloat(), 120);
    EXPECT_THAT(pricesOf("SILGI"), ElementsAre("1|12.5", "2|0"));
    EXPECT_THAT(rows("SELECT ITEMNO, UNITNAME, UNITMULT FROM VE_STOCKUNITS ORDER BY 1"),
                ElementsAre("1|KUTU|12", "2|KOLİ|144"));
    EXPECT_THAT(rows("SELECT ITEMNO, BARCODE, UNITID FROM VE_STOCKBARCODES WHERE STOCKNO = 'SILGI' ORDER BY 1"),
                ElementsAre("1|8690000000012|1", "2|KOLI-1|12"));
    EXPECT_THAT(
        rows(
            "SELECT DEPOTID, TRANSTYPE, QENTRY, CAST(TOTAL AS FLOAT) FROM STOCKTRANS WHERE ROOT = 301 AND ROOTID = STOCKID ORDER BY 1"),
        ElementsAre("1|3544|100|725", "2|3544|20|0"));
    EXPECT_EQ(count("STOCKCATEGORYS"), 1);

    stocks.search("STOCKNO", "KOLI-1").screenshot("stock_list");
    EXPECT_THAT(stocks.listed({"STOCKNO", "QTYREM"}), ElementsAre("SILGI|120"));
    EXPECT_EQ(stocks.rows("grdOzet").value(0), "Devir|120|725,00");

    EXPECT_FALSE(stocks.change().control("edtUNITID").Enabled);
    stocks.clickCell("grdStockDevir", 0, "QENTRY").type("60");
    EXPECT_EQ(stocks.save()["QREM"].AsFloat(), 80);
}

TEST_F(StockCard, ANewOneTakesTheOnlyWarehouse) {
    auto stocks = openStocks();
    EXPECT_EQ(stocks.add()["DEPOTID"].AsInteger(), 0);
    answer(Yes).to("Vazgeçmek");
    stocks.cancel();
    db().execute("DELETE FROM DEPOT WHERE DEPOTID = 2");
    EXPECT_EQ(stocks.add()["DEPOTID"].AsInteger(), 1);
    stocks.screenshot("stock_card_only_warehouse");
}

TEST_F(StockCard, RefusesWrongAndTakenBarcodes) {
    auto stocks = openStocks();
    stocks.add().enter({{"STOCKNO", "S2"}});
    const std::tuple<const char*, const char*, const char*> cases[] = {{"EAN 13", "12345678", "Uzunluğunu Hatalı"},
                                                                       {"PLU", "12A", "Yanlış Karakter"},
                                                                       {"EAN 8", "96385074", "KALEM Nolu Stokta"}};
    for (const auto& [type, barcode, refusal] : cases) {
        expectMessage(refusal);
        stocks.addRow("grdStockBarcodes", {{"BARCODETYPE", type}, {"BARCODE", barcode}}).press("Down Esc");
    }
    EXPECT_EQ(stocks.form().get<DataSet>("tmpStockBarcodes").RecordCount(), 0);
}

TEST_F(StockCard, AKnownBarcodeAsNumberOpensItsStock) {
    auto stocks = openStocks();
    stocks.add().enter({{"STOCKNO", "96385074"}});
    settleEvents();
    EXPECT_EQ(stocks.form().get<DataSet>("qryMaster").State(), dsEdit);
    EXPECT_EQ(stocks["STOCKNO"].AsString(), "KALEM");
}

TEST_F(StockCard, AnUnknownBarcodeIsAskedOfTheWebService) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* client = server.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [&, client] {
            if (!(request += client->readAll()).contains("Envelope>"))
                return;
            client->write("HTTP/1.0 200 OK\r\n\r\n<E><return>200</return><name>Çay</name><unit>KUTU</unit></E>");
            client->disconnectFromHost();
        });
    });
    IniWriteString("Database", "Regapipath", QString("http://127.0.0.1:%1").arg(server.serverPort()));
    expectMessage("Web üzerinde kayıtlı");
    auto stocks = openStocks();
    stocks.add().enter({{"STOCKNO", "8690000000012"}});
    settleEvents();
    EXPECT_TRUE(request.contains("<barcode>8690000000012</barcode>"));
    EXPECT_EQ(stocks["STOCKNAME"].AsString() + stocks["UNITID"].AsString(), "Çay11");
    EXPECT_THAT(stocks.rows("grdStockBarcodes", {"BARCODE"}), ElementsAre("8690000000012"));
}

TEST_F(StockCard, ABarredPriceIsHiddenAndKept) {
    insert("STOCKPRICETYPEACCESS", {{"USERID", UserId}, {"STOCKPRICETYPEID", Purchase}});
    deny(formcode::StockCard, RightExport);
    auto stocks = openStocks();
    EXPECT_THAT(stocks.rows("grdOzetFiyat", {"STOCKPRICETYPENAME"}), ElementsAre("Perakende"));
    stocks.change().clickCell("grdStockPrice", 0, "PRICE").type("16");
    EXPECT_THAT(stocks.save().rows("grdStockPrice", {"PRICE"}), ElementsAre("16,00"));
    EXPECT_THAT(pricesOf("KALEM"), ElementsAre("1|16", "2|9"));

    whenShown("TfrmStokFiyatLog", [](Screen history) {
        history.screenshot("price_history");
        EXPECT_THAT(history.rows({}, {"PRICE"}), ElementsAre("16,00"));
        history.click("btnKapat");
    });
    stocks.toList().chooseFromMenu("dbgSorgula", "miFiyatTarihcesi");
}

TEST_F(StockCard, ACopyHasThePricesButNeitherBarcodesNorQuantities) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1");
    auto stocks = openStocks();
    stocks.change().addRow("grdStockDevir", {{"QENTRY", "5"}, {"LOTNO", "L'1"}}).save();
    answer(Yes).to("Stok No : KALEM");
    stocks.copy().enter({{"STOCKNO", "KALEM2"}}).save();
    EXPECT_THAT(pricesOf("KALEM2"), ElementsAre("1|15", "2|9"));
    EXPECT_THAT(rows("SELECT STOCKNO, LOTNO FROM VE_STOCKTRANS"), ElementsAre("KALEM|L'1"));
    EXPECT_EQ(count("STOCKBARCODES"), 1);

    answer(Yes).to("Sil");
    stocks.goTo("STOCKNO", "KALEM2").remove();
    EXPECT_EQ(count("STOCKPRICE"), 2);
    answer(Yes).to("Sil");
    expectMessage("Hareket Grm");
    stocks.goTo("STOCKNO", "KALEM").remove();
}

TEST_F(StockCard, AContractHasAPriceOrAPriceTypeOnceADay) {
    insert("ACT", {{"ACTID", 7}, {"ACTNO", "120.01"}, {"ACTNAME", "Ada Ltd"}, {"STATUS", 2}});
    auto stocks = openStocks();
    expectMessage("birini giriniz");
    stocks.change().addRow("grdActStockCont", {{"ACTNO", "120.01"}, {"STOCKPRICETYPEID", "Alış"}, {"PRICE", "8"}});
    expectMessage("Eklenmiş");
    stocks.addRow("grdActStockCont", {{"ACTNO", "120.01"}}).press("Down");
    stocks.save();
    EXPECT_THAT(rows("SELECT ACTID, STOCKID, PRICE, STOCKPRICETYPEID FROM ACTSTOCKCONT"), ElementsAre("7|900|8|0"));
}

TEST_F(StockCard, APastedStockHasNeitherTheBarcodesNorTheVariantDimensionsOfTheOriginal) {
    insert("STOCKBARCODES", {{"STOCKID", Pen}, {"ITEMNO", 1}, {"BARCODETYPE", 2}, {"BARCODE", "8690000000012"}});
    insert("STOCKMATRIXACCESS", {{"STOCKID", Pen}, {"MATRIXID", 1}, {"MATRIXUNIQID", 1}});
    auto stocks = openStocks();
    stocks.chooseFromMenu("dbgSorgula", "miGridKayitKopyala");
    answer(Yes).to("Bu Stok Adında Başka Kayıt Var");
    stocks.fill("STOCKNO", "KALEM-K");
    stocks.save();
    const int copy = db().scalar("SELECT STOCKID FROM STOCK WHERE STOCKNO = 'KALEM-K'").toInt();
    EXPECT_GT(copy, 0);
    EXPECT_EQ(count("STOCKPRICE", "STOCKID = " + QString::number(copy)), 2);
    EXPECT_EQ(count("STOCKBARCODES", "STOCKID = " + QString::number(copy)), 0);
    EXPECT_EQ(count("STOCKMATRIXACCESS", "STOCKID = " + QString::number(copy)), 0);
}

TEST_F(StockCard, TakesSeveralAlternativesFromItsOwnList) {
    insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "TUKENMEZ"}, {"STOCKNAME", "Tükenmez"}, {"STATUS", 2}});
    auto stocks = openStocks();
    whenShown("TfrmStokKart", [](Screen picker) { picker.press("Shift+Down").click("BTNSec"); });
    stocks.change().click("btnCokluAlternatif");
    stocks.save();
    EXPECT_THAT(rows("SELECT STOCKID, STOCKIDALTER FROM STOCKALTER"), ElementsAre("900|901"));
}

} // namespace
} // namespace kavrel
