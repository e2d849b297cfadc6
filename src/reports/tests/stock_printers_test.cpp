// The printers of the order lines, kept by stock and group for the period, and chosen for a line by their rules.
#include "core/screens/dispatcher.h"
#include "platform/data/database.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class StockPrinters : public CompanyTest {
protected:
    static constexpr int Kofte = 1, Ayran = 2, Su = 3, Kalem = 4, Pirzola = 5, Cay = 6;

    StockPrinters() {
        stock(Kofte, "KOFTE", "IZGARA", "ADİSYON");
        stock(Ayran, "AYRAN", "ICECEK", "ADISYON");
        stock(Su, "SU", "", "ADISYON");
        stock(Kalem, "KALEM", "", "");
        stock(Pirzola, "PIRZOLA", "IZGARA", "");
        stock(Cay, "CAY", "", "");
        insert("STOCKPRINTERS", {{"CPERIODID", 0}, {"STOCKID", Ayran}, {"PRINTER", "BAR"}});
        insert("STOCKPRINTERS", {{"CPERIODID", 99}, {"STOCKID", Kalem}, {"PRINTER", "ESKI"}});
    }

    static void stock(int id, const QString& number, const QString& group, const QString& kind) {
        insert("STOCK", {{"STOCKID", id},
                         {"STOCKNO", number},
                         {"STOCKNAME", number.toLower()},
                         {"GROUPCODE", group},
                         {"SPECCODE4", kind}});
    }

    static Screen openPrinters() {
        ExecuteForm(nullptr, "actfrmStokYazicilari", 4152);
        return Screen(*findForm("TfrmStokYazicilari"));
    }

    static QString printerOf(int stockId, const QString& tableGroup) {
        const QString group = db().scalar("SELECT GROUPCODE FROM STOCK WHERE STOCKID = :ID", stockId).toString();
        return db()
            .scalar("SELECT dbo.GETSTOCKPRINTER(:CI, :ID, :G, :T)", CompanyId, stockId, group, tableGroup)
            .toString();
    }
};

TEST_F(StockPrinters, TheListGetsTheOrderStocksAndReplacesThePeriodsRowsOnOk) {
    auto printers = openPrinters();
    EXPECT_THAT(printers.rows("grdStockPrinters", {"STOCKNO", "PRINTER"}), ElementsAre("AYRAN|BAR"));
    printers.click("btnEksikStoklar").click("btnEksikStoklar");
    EXPECT_THAT(printers.rows("grdStockPrinters", {"STOCKNO", "STOCKNAME"}),
                ElementsAre("AYRAN|ayran", "KOFTE|kofte", "SU|su"))
        << "both spellings of the order mark, each stock once however often it is asked";

    printers.clickCell("grdStockPrinters", 1, "PRINTER").type("MUTFAK\t");
    printers.clickCell("grdStockPrinters", 2, "PRINTER").type("BAR\t");
    printers.clickCell("grdStockPrinters", 1, "STOCKNO").chooseFromMenu("grdStockPrinters", "miKayitCogalt");
    EXPECT_THAT(printers.rows("grdStockPrinters", {"STOCKNO", "PRINTER"}),
                ElementsAre("AYRAN|BAR", "KOFTE|MUTFAK", "SU|BAR", "KOFTE|MUTFAK"));
    printers.screenshot("stock_printers");
    expectMessage("Aynı stok ve grup kodları ile birden fazla satır var");
    printers.click("btnOk");
    EXPECT_EQ(count("STOCKPRINTERS"), 2) << "nothing is written while a row is there twice";

    printers.clickCell("grdStockPrinters", 3, "GROUPCODE").type("IZGARA\t");
    printers.clickCell("grdStockPrinters", 3, "ACTGROUPCODE").type("BAHCE\t");
    printers.clickCell("grdStockPrinters", 3, "PRINTER").type("BAHCE MUTFAK\t");
    printers.click("btnOk");
    EXPECT_FALSE(printers.isOpen());
    EXPECT_THAT(rows("SELECT CPERIODID, STOCKID, GROUPCODE, ACTGROUPCODE, PRINTER FROM STOCKPRINTERS "
                     "ORDER BY CPERIODID, STOCKID, GROUPCODE"),
                ElementsAre("0|2|||BAR", "12|1|||MUTFAK", "12|1|IZGARA|BAHCE|BAHCE MUTFAK", "12|2|||BAR", "12|3|||BAR",
                            "99|4|||ESKI"));

    // The order lines follow the rows: the stock's own first, then its group at the table's group.
    EXPECT_EQ(printerOf(Kofte, "BAHCE"), "MUTFAK");
    EXPECT_EQ(printerOf(Pirzola, "BAHCE"), "BAHCE MUTFAK");
    EXPECT_EQ(printerOf(Pirzola, "SALON"), "");
    EXPECT_EQ(printerOf(Kalem, "BAHCE"), "ESKI") << "the period is not part of the choice";
    EXPECT_EQ(printerOf(Cay, ""), "") << "a stock without a group takes no other stock's own row";
    EXPECT_EQ(printerOf(Cay, "BAHCE"), "");
}

TEST_F(StockPrinters, ClosingWithoutOkKeepsWhatIsStored) {
    auto printers = openPrinters();
    printers.clickCell("grdStockPrinters", 0, "PRINTER").type("MUTFAK\t");
    printers.click("btnCancel");
    EXPECT_THAT(rows("SELECT CPERIODID, PRINTER FROM STOCKPRINTERS ORDER BY CPERIODID"),
                ElementsAre("0|BAR", "99|ESKI"));
}

} // namespace
} // namespace kavrel
