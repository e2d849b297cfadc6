// The store's quick stock entry: a scanned barcode becomes a stock card with its prices, and its carry-over
// quantity enters the carry-over receipt once, however often the row is posted again.
#include "core/session/clock.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/trading/trading_test.h"

#include <QFile>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;

class FastStockEntry : public TradingTest {
protected:
    Screen screen = open("TfrmPosStokGiris");
    DataSet& rows_ = screen.form().get<TupMemoryData>("tmpStokHizliGiris");

    /// The carry-over receipt (5), chosen in the header, dated on a day that is not the server's.
    QDateTime carryOverReceipt() {
        const QDate start = session().glbPeriodStart.date();
        const QDateTime day(start == ServerDate() ? start.addDays(1) : start, {});
        insert("STOCKRECEIPT", {{"RECEIPTID", 5},
                                {"TRANSTYPE", 302},
                                {"RECEIPTNO", "DEVIR"},
                                {"TRANSDATE", day},
                                {"DEPOTID", MainDepot},
                                {"STATUS", 2}});
        DataSet& header = screen.form().get<TupMemoryData>("tmpFiyat");
        header.Edit();
        header["STOCKRECEIPTID"] = 5;
        header.Post();
        return day;
    }

    void enter(const Row& values) {
        rows_.Append();
        for (const auto& [name, value] : values)
            rows_[name] = value;
        try {
            rows_.Post();
        } catch (const Abort&) {
            // a row that is dropped silently, as the grid drops it
        }
    }
};

TEST_F(FastStockEntry, ANewBarcodeBecomesACardWithItsPricesAndAKnownOneFillsTheRow) {
    enter({{"BARCODE", "8690000000017"}, {"STOCKNAME", "Silgi"}, {"UNITID", 1}, {"VAT", 20}, {"PRICE_51", 7.5}});
    EXPECT_THAT(
        rows("SELECT S.STOCKNO, S.STOCKNAME, S.VATSALES, S.STATUS, B.BARCODETYPE FROM STOCK S JOIN STOCKBARCODES "
             "B ON B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID WHERE S.STOCKNAME = 'Silgi'"),
        ElementsAre("8690000000017|Silgi|20.00|2|2"));
    EXPECT_THAT(rows("SELECT P.STOCKPRICETYPEID, P.PRICE FROM STOCKPRICE P JOIN STOCK S ON S.COMPANYID = P.COMPANYID "
                     "AND S.STOCKID = P.STOCKID WHERE S.STOCKNAME = 'Silgi' ORDER BY 1"),
                ElementsAre("51|7.5", "52|0"));

    rows_.Append();
    EXPECT_FALSE(screen.control("btnYeni").Enabled());
    EXPECT_TRUE(screen.control("btnKaydet").Enabled());
    rows_["BARCODE"] = "KALEM";
    EXPECT_EQ(rows_["STOCKNAME"].AsString(), "Kurşun Kalem");
    EXPECT_EQ(rows_["PRICE_51"].AsFloat(), 10);
    rows_["PRICE_51"] = 11;
    rows_.Post();
    EXPECT_TRUE(screen.control("btnYeni").Enabled()) << "new, change and delete while the grid browses";
    EXPECT_FALSE(screen.control("btnVazgec").Enabled()) << "save and cancel while a row is edited";
    EXPECT_THAT(rows("SELECT PRICE FROM STOCKPRICE WHERE STOCKID = :ID AND STOCKPRICETYPEID = 51", {Pen}),
                ElementsAre("11"));
    screen.screenshot("fast_stock_entry");
}

TEST_F(FastStockEntry, ACarryOverQuantityEntersOnceHoweverOftenTheRowIsPostedAgain) {
    const QDateTime day = carryOverReceipt();
    // A line that the receipt had already, whose movement the carry-over leaves as it was.
    insert("STOCKRECEIPTITEM", {{"RECEIPTID", 5},
                                {"ITEMNO", 1},
                                {"STOCKID", Notebook},
                                {"QUANTITY", 4},
                                {"PRICE", 15},
                                {"TOTAL", 60},
                                {"VAT", 10},
                                {"VATINOUT", 1},
                                {"DEPOTID", MainDepot}});
    insert("STOCKTRANS", {{"ROOT", 302},
                          {"ROOTID", 5},
                          {"ROOTRECEIPTITEMNO", 1},
                          {"ITEMNO", 90},
                          {"STOCKID", Notebook},
                          {"TRANSDATE", day},
                          {"QENTRY", 4},
                          {"PRICE", 15},
                          {"DEPOTID", MainDepot}});
    enter({{"BARCODE", "KALEM"}, {"QTYDEVIR", 5}});
    screen.edit("cbTumunuSec").setChecked(true); // posts every row again
    screen.edit("cbTumunuSec").setChecked(false);
    rows_.Edit();
    rows_["QTYDEVIR"] = 8;
    rows_.Post();
    EXPECT_THAT(rows("SELECT QUANTITY FROM STOCKRECEIPTITEM WHERE RECEIPTID = 5 ORDER BY ITEMNO"),
                ElementsAre("4", "8"));
    // The carried movement is the line's as typed, with its price and VAT, of the receipt's kind and the server's
    // day; the receipt's other movement stays as it was.
    EXPECT_THAT(rows("SELECT STOCKID, QENTRY, PRICE, TRANSTYPE, TRANSDATE FROM STOCKTRANS WHERE ROOT = 302 AND ROOTID "
                     "= 5 ORDER BY STOCKID"),
                ElementsAre(QString("%1|8|10|302|%2 00:00:00.000").arg(Pen).arg(ServerDate().toString(Qt::ISODate)),
                            QString("%1|4|15||%2").arg(Notebook).arg(day.toString("yyyy-MM-dd 00:00:00.000"))));
    EXPECT_THAT(rows("SELECT TOTAL, VATSUM FROM STOCKRECEIPT WHERE RECEIPTID = 5"), ElementsAre("140.00|18.78"))
        << "the receipt's totals as any document's";
    EXPECT_EQ(onHand("KALEM"), 108);
}

TEST_F(FastStockEntry, ACarriedMovementMovedToTheServersDayTakesANewNumberWhereItsOwnIsTakenThere) {
    const QDateTime day = carryOverReceipt();
    insert("STOCKRECEIPTITEM", {{"RECEIPTID", 5}, {"ITEMNO", 1}, {"STOCKID", Pen}, {"QUANTITY", 2}, {"PRICE", 10}});
    insert("STOCKTRANS", {{"ROOT", 302},
                          {"ROOTID", 5},
                          {"ROOTRECEIPTITEMNO", 1},
                          {"ITEMNO", 7},
                          {"STOCKID", Pen},
                          {"TRANSDATE", day},
                          {"QENTRY", 2},
                          {"DEPOTID", MainDepot}});
    // Another document's movement of the stock holds number 7 on the server's day.
    insert("STOCKTRANS", {{"ROOT", 999},
                          {"ROOTID", 1},
                          {"ITEMNO", 7},
                          {"STOCKID", Pen},
                          {"TRANSDATE", QDateTime(ServerDate(), {})},
                          {"QEXIT", 1},
                          {"DEPOTID", MainDepot}});
    enter({{"BARCODE", "KALEM"}, {"QTYDEVIR", 5}});
    EXPECT_THAT(
        rows("SELECT QENTRY, CASE WHEN ITEMNO = 7 THEN 0 ELSE 1 END FROM STOCKTRANS WHERE ROOT = 302 AND ROOTID = 5"),
        ElementsAre("7|1"));
}

TEST_F(FastStockEntry, ARowIsDeletedOrGivenUpAfterTheFormsQuestionAndTheCardStays) {
    enter({{"BARCODE", "KALEM"}});
    answer(Yes).to("Kaydı Silmek İstediğinize Eminmisiniz?");
    screen.click("btnSil");
    EXPECT_EQ(rows_.rowCount(), 0);
    EXPECT_EQ(count("STOCK", "STOCKNO = 'KALEM'"), 1);
    rows_.Append();
    rows_["BARCODE"] = "DEFTER";
    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    screen.click("btnVazgec");
    EXPECT_EQ(rows_.rowCount(), 0);
}

TEST_F(FastStockEntry, ARowWithoutBarcodeTakesTheNextInStoreNumberOrIsDropped) {
    enter({{"STOCKNAME", "Kalemtıraş"}, {"UNITID", 1}});
    EXPECT_EQ(count("STOCK", "STOCKNAME = 'Kalemtıraş'"), 0) << "without a numbering parameter the row is dropped";
    setCounter("BARKODBASLANGICNO", "869000000001");
    enter({{"STOCKNAME", "Kalemtıraş"}, {"UNITID", 3}});
    const QStringList barcodes = rows("SELECT B.BARCODE FROM STOCKBARCODES B JOIN STOCK S ON S.STOCKID = B.STOCKID "
                                      "AND S.COMPANYID = B.COMPANYID WHERE S.STOCKNAME = 'Kalemtıraş'");
    ASSERT_EQ(barcodes.size(), 1);
    EXPECT_EQ(barcodes[0], "8690000000029") << "the next number with its check digit";
}

TEST_F(FastStockEntry, LabelsGoToThePortOfTheBranchWithItsLabelOfTheBarcodesType) {
    const QString printed = nativePath("etiket.prn"); // a port name without a folder is a file of the data folder
    QFile::remove(printed);
    session().SUBEID = 3;
    insert("SUBE", {{"SUBEID", 3}, {"EAN8LABELNO", 4}, {"EAN13LABELNO", 5}});
    insert("COMPORTLIST", {{"SUBEID", 3}, {"COMPORT", "etiket.prn"}});
    insert("LABELPRINT", {{"LABELNO", 4}, {"DIZANY", "EAN8 BARCODE;"}});
    insert("LABELPRINT", {{"LABELNO", 5}, {"DIZANY", "EAN13 BARCODE;"}});
    enter({{"BARCODE", "8690000000017"}, {"STOCKNAME", "Silgi"}, {"UNITID", 1}, {"LBLQTY", 2}});
    enter({{"BARCODE", "96385074"}, {"STOCKNAME", "Cetvel"}, {"UNITID", 1}});
    answer(Yes).to("Yazdırma İşlemini onaylayınız.");
    screen.click("btnBarkodYazdir");
    EXPECT_EQ(readFile(printed), "EAN13 8690000000017;EAN13 8690000000017;EAN8 96385074;");
}

} // namespace
} // namespace kavrel
