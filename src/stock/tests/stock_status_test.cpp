#include "core/screens/navigation.h"
#include "forms/printing/named_reports.h"
#include "stock/status/stock_figures.h"
#include "stock/tests/stock_test.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::ElementsAre;

struct StockStatus : StockScreens {
    StockStatus() {
        insert("ACT", {{"ACTID", 7}, {"ACTNO", "120.01"}, {"ACTNAME", "Ada Ltd"}});
        int number = 0;
        const auto move = [&](int daysAgo, int root, int type, int depot, double quantity, double price,
                              int account = 0) {
            insert("STOCKTRANS", {{"STOCKID", Pen},
                                  {"TRANSDATE", ServerDate().addDays(-daysAgo)},
                                  {"ITEMNO", ++number},
                                  {"ROOT", root},
                                  {"TRANSTYPE", type},
                                  {"DEPOTID", depot},
                                  {"QENTRY", std::max(quantity, 0.0)},
                                  {"QEXIT", std::max(-quantity, 0.0)},
                                  {"PRICE", price},
                                  {"TOTAL", qAbs(quantity) * price},
                                  {"ACTID", account}});
        };
        move(40, 301, 3544, 1, 100, 5);
        move(3, 201, 3500, 1, 50, 6);
        move(2, 304, 3539, 1, -30, 0);
        move(2, 304, 3539, 2, 30, 0);
        move(0, 101, 3521, 2, -12, 10, 7);
        insert("ORDERS", {{"RECEIPTID", 1}, {"TRANSTYPE", 103}, {"STATUS", 2}});
        insert("ORDERSITEM", {{"RECEIPTID", 1},
                              {"ITEMNO", 1},
                              {"STOCKID", Pen},
                              {"QUANTITY", 25},
                              {"DQUANTITY", 5},
                              {"PRICE", 10},
                              {"STATUS", 2}});
        insert("STOCKBLOCKAGE", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"STOCKID", Pen}, {"QUANTITY", 15}});
    }

    void inStatusWindow(std::function<void(Screen&)> script) {
        whenShown("TfrmStokDurum", [script](Screen window) {
            script(window);
            window.click("BTNCLOSE");
        });
        openStocks().chooseFromMenu("dbgSorgula", "miStokExtre");
    }
};

TEST_F(StockStatus, TheListSummarisesTheFocusedStock) {
    auto stocks = openStocks();
    EXPECT_THAT(stocks.rows("grdOzet"),
                ElementsAre("Devir|100|500,00", "Satın Alma|50|300,00", "Satış İade||", "Diğer Girişler|30|0,00",
                            "Girişler Toplam|180|800,00", "Alış Siparişi||", "Satış|12|120,00", "Alış İade||",
                            "Diğer Çıkışlar|30|0,00", "Çıkışlar Toplam|42|120,00", "Satış Siparişi|20|200,00"));
    EXPECT_THAT(stocks.focus("grdOzetDepo").rows("grdOzetDepo", {"DEPOTNO", "QREMINDER"}),
                ElementsAre("D1|120", "D2|18"));
}

TEST_F(StockStatus, TheWindowShowsBalancesAndMovements) {
    inStatusWindow([](Screen& window) {
        window.screenshot("stock_status");
        EXPECT_THAT(window.rows("grdGenel"), ElementsAre("150|12|138"));
        EXPECT_THAT(window.rows("grdDepo"), ElementsAre("D1|Merkez|150|30|120", "D2|Şube|30|12|18"));
        EXPECT_EQ(window.text("SATIS") + " " + window.text("BLOK") + " " + window.text("SATILABILIR"), "20 10 128");
        EXPECT_THAT(window.focus("grdCari").rows("grdCari", {"ACTNO", "EXITTOTAL", "AVGPRICE"}),
                    ElementsAre("120.01|120,00|10,00"));
        EXPECT_EQ(window.focus("grdTip").rows("grdTip").size(), 4);
        EXPECT_THAT(window.focus("grdNitelik").rows("grdNitelik", {"QREMINDER"}), ElementsAre("120", "18"));
        window.focus("grdTrans").chooseFromMenu("grdTrans", "miBakiyeHesapla").screenshot("stock_movements");
        // The rows carry no unit of their own; their quantities are in the stock's main unit.
        EXPECT_THAT(window.rows("grdTrans", {"MAINUNITNAME", "colBakiye"}),
                    ElementsAre("ADET|50", "ADET|20", "ADET|50", "ADET|38"));
    });
}

TEST_F(StockStatus, MovementsNameTheFurtherUnitsInTheirOrder) {
    insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 3}, {"ITEMNO", 4}});
    insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 2}, {"ITEMNO", 7}});
    const TupQuery movements(movementsSql(), int{Pen});
    EXPECT_THAT(rows("SELECT UNITNAME FROM VE_STOCKUNITS ORDER BY ITEMNO"),
                ElementsAre(movements["UNITNAME2"].AsString(), movements["UNITNAME3"].AsString()));
    EXPECT_NE(movements["UNITNAME2"].AsString(), movements["UNITNAME3"].AsString());
}

TEST_F(StockStatus, FollowsATypedStockAndPrintsItsCardEvenWithoutMovements) {
    struct Counting : NamedReports {
        size_t rowCount = 0;
        void RunReportByName(const ReportRun& run) override {
            rowCount = db().run(run.sql, run.parameters).results.at(0).rows.size();
        }
    };
    const auto reconnect = qScopeGuard([former = namedReports] { namedReports = former; });
    const Counting& printed = namedReports.connect<Counting>();
    insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"STATUS", 2}});
    inStatusWindow([&](Screen& window) {
        for (const auto& [stock, rowCount] : {std::pair{"SILGI", 1u}, {"KALEM", 5u}}) {
            whenShown("TfrmRaporTarihKosul",
                      [](Screen dates) { dates.fill("edtBaslangic", "01.01.2000").click("BtnTamam"); });
            window.fill("STOCKNO", stock).click("btnEkstreCari");
            EXPECT_EQ(printed.rowCount, rowCount);
        }
    });
}

} // namespace
} // namespace kavrel
