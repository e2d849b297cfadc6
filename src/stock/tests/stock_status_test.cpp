#include "core/screens/navigation.h"
#include "forms/printing/named_reports.h"
#include "platform/pivot/pivot_grid.h"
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
    insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "TUKENMEZ"}, {"STOCKNAME", "Tükenmez"}, {"STATUS", 2}});
    auto stocks = openStocks();
    EXPECT_THAT(stocks.rows("grdOzet"),
                ElementsAre("Devir|100|500,00", "Satın Alma|50|300,00", "Satış İade||", "Diğer Girişler|30|0,00",
                            "Girişler Toplam|180|800,00", "Alış Siparişi||", "Satış|12|120,00", "Alış İade||",
                            "Diğer Çıkışlar|30|0,00", "Çıkışlar Toplam|42|120,00", "Satış Siparişi|20|200,00"));
    EXPECT_THAT(stocks.focus("grdOzetDepo").rows("grdOzetDepo", {"DEPOTNO", "QREMINDER"}),
                ElementsAre("D1|120", "D2|18"));

    stocks.goTo("STOCKNO", "TUKENMEZ");
    EXPECT_EQ(stocks.form().get<TupPageControl>("pcOzet").ActivePageIndex(), 0) << "another stock opens on its summary";
    EXPECT_EQ(stocks.rows("grdOzet").value(0), "Devir||");
}

TEST_F(StockStatus, TheWindowShowsBalancesAndMovements) {
    insert("ORDERS", {{"RECEIPTID", 2}, {"TRANSTYPE", 203}, {"STATUS", 2}});
    insert("ORDERSITEM", {{"RECEIPTID", 2}, {"ITEMNO", 1}, {"STOCKID", Pen}, {"QUANTITY", 12.126}, {"STATUS", 2}});
    inStatusWindow([](Screen& window) {
        window.screenshot("stock_status");
        EXPECT_THAT(window.rows("grdGenel"), ElementsAre("150|12|138"));
        EXPECT_THAT(window.rows("grdDepo"), ElementsAre("D1|Merkez|150|30|120", "D2|Şube|30|12|18"));
        EXPECT_EQ(window.text("SATIS") + " " + window.text("BLOK") + " " + window.text("SATILABILIR"), "20 10 128");
        EXPECT_EQ(window.text("ALIM") + " " + window.text("MALZEME"), "12,13 0")
            << "purchase orders show one or two places, the other boxes up to two";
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

TEST_F(StockStatus, TheGroupedTabsKeepPeriodsApartOnlyForOneWhoWorksInSeveral) {
    insert("STOCKTRANS", {{"CPERIODID", session().CPeriodId + 1},
                          {"STOCKID", Pen},
                          {"TRANSDATE", ServerDate().addDays(-400)},
                          {"ITEMNO", 90},
                          {"ROOT", 301},
                          {"TRANSTYPE", 3544},
                          {"DEPOTID", 1},
                          {"QENTRY", 8},
                          {"PRICE", 5}});
    inStatusWindow([](Screen& window) {
        EXPECT_THAT(window.focus("grdTip").rows("grdTip", {"TRANSTYPENAME", "QENTRY"}),
                    ElementsAre("Satınalma|50", "Satış|0", "Transfer|30", "Devir|108"));
        EXPECT_THAT(window.focus("grdNitelik").rows("grdNitelik", {"DEPOTNO", "QREMINDER"}),
                    ElementsAre("D1|128", "D2|18"));
    });
    session().otherPeriods = {session().CPeriodId + 1};
    const auto onePeriod = qScopeGuard([] { session().otherPeriods.clear(); });
    inStatusWindow([](Screen& window) {
        EXPECT_THAT(window.focus("grdTip").rows("grdTip", {"TRANSTYPENAME", "QENTRY"}),
                    ElementsAre("Satınalma|50", "Satış|0", "Transfer|30", "Devir|100", "Devir|8"));
        EXPECT_THAT(window.focus("grdCari").rows("grdCari", {"ACTNO", "QEXIT"}), ElementsAre("120.01|12"));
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

namespace kavrel {
namespace {

/// The pen follows lots and serials; one lot is on hand, the other was taken out beyond what came in.
struct StockStatusDetails : StockStatus {
    StockStatusDetails() {
        db().execute("UPDATE STOCK SET FOLLOWLOT = 1, FOLLOWSERIAL = 1, FOLLOWSTOREHOUSE = 1 WHERE STOCKID = :PEN",
                     Pen);
        for (const auto& [lot, quantity] : {std::pair{1, 5.0}, {2, -2.0}}) {
            insert("STOCKLOTS", {{"STOCKLOTSID", lot}, {"STOCKID", Pen}, {"LOTNO", "L" + QString::number(lot)}});
            insert("STOCKTRANS", {{"STOCKID", Pen},
                                  {"ITEMNO", 50 + lot},
                                  {"STOCKLOTSID", lot},
                                  {"ROOT", 201},
                                  {"DEPOTID", 1},
                                  {quantity > 0 ? "QENTRY" : "QEXIT", std::abs(quantity)}});
        }
        insert("STOCKSERIES", {{"STOCKID", Pen}, {"STOCKSERIESID", 3}, {"SERIESNO", "SN-100"}, {"STATUS", 2}});
        insert("STOCKSERIESTRANS", {{"STOCKID", Pen}, {"STOCKSERIESID", 3}, {"DEPOTID", 2}, {"ROOT", 201}});
        for (const auto& [id, status] : {std::pair{70, 2}, {71, 0}})
            insert("STOCKRESERVE", {{"STOCKRESERVEID", id},
                                    {"STOCKID", Pen},
                                    {"QENTRY", 4},
                                    {"QEXIT", 1},
                                    {"STATUS", status},
                                    {"ROOT", 103},
                                    {"ROOTID", 1}});
    }
};

TEST_F(StockStatusDetails, ListLotsSerialsReservationsAndBlockedLines) {
    // An entry slip may bring the second unit alone.
    insert("STOCKTRANS",
           {{"STOCKID", Pen}, {"ITEMNO", 60}, {"STOCKLOTSID", 1}, {"ROOT", 302}, {"DEPOTID", 1}, {"QUANTITY2", 3}});
    inStatusWindow([this](Screen& window) {
        EXPECT_THAT(window.focus("grdLot").rows("grdLot", {"LOTNO", "QREM", "QREM2"}),
                    ElementsAre("L1|5|3", "L2|-2|0"));
        window.screenshot("stock_status_lots");
        window.click("chkBakiyesiz").click("chkBakiyesiz");
        EXPECT_THAT(window.rows("grdLot", {"LOTNO"}), ElementsAre("L1"));
        window.click("chkBakiyesiz");
        EXPECT_THAT(window.rows("grdLot", {"LOTNO"}), ElementsAre("L1", "L2"));

        // The slip window itself belongs to the documents; a blocked lot only says why.
        insert("STOCKLOTSBLOCK",
               {{"STOCKLOTSBLOCKID", 4}, {"STOCKLOTSID", 1}, {"STATUS", 2}, {"DESCRIPTION", "Nemli"}});
        expectMessage("Seçtiğiniz Lot: 4 ref nolu Blokaj Fişi ile\r\"Nemli\" nedeniyle Bloke edilmiştir.");
        window.focus("grdLot").chooseFromMenu("grdLot", "miLotBlokaj");

        window.focus("edtSeriNo").type("SN-10");
        EXPECT_THAT(window.rows("grdSeri"), ElementsAre());
        window.type("0");
        EXPECT_THAT(window.rows("grdSeri", {"SERIESNO", "DEPOTID"}), ElementsAre("SN-100|Şube"));
        EXPECT_EQ(window.rows("grdSeriHar").size(), 1);

        EXPECT_THAT(window.focus("grdRezerv").rows("grdRezerv", {"QUANTITY", "ROOTID"}), ElementsAre("3|1"));
        session().AdminMode = true;
        answer(Ok).to("Seçili rezervasyon kaldırılacak");
        window.chooseFromMenu("grdRezerv", "miRezervasyonKaldir");
        EXPECT_THAT(window.rows("grdRezerv"), ElementsAre());
        EXPECT_EQ(count("STOCKRESERVE"), 1);

        EXPECT_THAT(window.focus("grdBlok").rows("grdBlok", {"ROOTID", "QUANTITY"}), ElementsAre("1|10"));
        EXPECT_THAT(window.focus("grdSatisSip").rows("grdSatisSip", {"QUANTITY", "BAKIYE"}), ElementsAre("25|20"));
        for (const char* empty : {"grdAlisSip", "grdTalep", "grdMalzeme", "grdRaf"})
            EXPECT_THAT(window.focus(empty).rows(empty), ElementsAre()) << empty;
    });
}

TEST_F(StockStatusDetails, VariantBalancesStandInTheirMatrixByDepot) {
    insert("MATRIX", {{"MATRIXID", 1}, {"MATRIXNAME", "Renk"}});
    insert("MATRIX", {{"MATRIXID", 2}, {"MATRIXNAME", "Beden"}});
    for (const auto& [matrix, itemNo, id, name] :
         {std::tuple{1, 1, 11, "Mavi"}, {1, 2, 12, "Kırmızı"}, {2, 1, 21, "S"}, {2, 2, 22, "M"}})
        insert("MATRIXITEM", {{"MATRIXID", matrix}, {"ITEMNO", itemNo}, {"MATRIXUNIQID", id}, {"MATRIXNO", name}});
    insert("STOCK", {{"STOCKID", 950},
                     {"STOCKNO", "GOMLEK"},
                     {"STOCKNAME", "Gömlek"},
                     {"MATRIX", 1},
                     {"MATRIXID", 1},
                     {"MATRIXID2", 2}});
    for (int value : {11, 12})
        insert("STOCKMATRIXACCESS", {{"STOCKID", 950}, {"MATRIXID", 1}, {"MATRIXUNIQID", value}});
    const std::tuple<int, int, int, int, double> variants[] = {
        {951, 11, 21, 1, 3}, {952, 11, 22, 2, 4}, {953, 11, 21, 2, 5}, {954, 12, 21, 1, 6}};
    for (const auto& [stock, colour, size, depot, quantity] : variants) {
        insert("STOCK", {{"STOCKID", stock},
                         {"STOCKNO", "G" + QString::number(stock)},
                         {"MATRIXSTOCKID", 950},
                         {"MATRIXUNIQID", colour},
                         {"MATRIXUNIQID2", size},
                         {"MATRIXUNIQID3", 0}});
        insert("STOCKTRANS",
               {{"STOCKID", stock}, {"ITEMNO", stock}, {"ROOT", 201}, {"DEPOTID", depot}, {"QENTRY", quantity}});
    }
    whenShown("TfrmStokDurum", [](Screen window) {
        window.focus("grdMatrixStatus");
        EXPECT_THAT(window.rows("grdMatrixBoyut1", {"MATRIXNAME"}), ElementsAre("Kırmızı - [12]", "Mavi - [11]"));
        window.clickCell("grdMatrixBoyut1", 1, "MATRIXNAME");
        EXPECT_THAT(window.rows("grdMatrixStatus", {"DEPOTID", "BOYUT2_2_1", "BOYUT2_2_2"}),
                    ElementsAre("D1 - Merkez|3,00|", "D2 - Şube|5,00|4,00"));
        window.screenshot("stock_status_matrix");
        window.click("BTNCLOSE");
    });
    auto stocks = openStocks();
    stocks.goTo("STOCKNO", "GOMLEK").chooseFromMenu("dbgSorgula", "miStokExtre");
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

/// The tabs stand beyond the window's width, where no click reaches.
void showTab(Screen& window, const QString& page) {
    window.form().get<TupPageControl>("pcMain").setActivePage(window.form().get<TabSheet>(page));
    settleEvents();
}

TEST_F(StockStatus, AnalysesShowTheMovementsAndTheMovingAveragesOfThePurchasePrices) {
    const auto storedLayout = [] { return count("GLBPIVOTDISP", "USERID = -778"); };
    inStatusWindow([](Screen& window) { window.focus("grdTrans"); });
    EXPECT_EQ(storedLayout(), 0) << "closed without having shown the analysis";

    inStatusWindow([](Screen& window) {
        showTab(window, "tsAlisFiyat");
        EXPECT_EQ(window.text("edtOrtalama3"), "5,33333");
        EXPECT_EQ(window.text("edtOrtalama9"), "5,33333");
        window.screenshot("stock_status_prices");
        showTab(window, "tsDesCube");
        window.screenshot("stock_status_analysis");
    });
    EXPECT_EQ(storedLayout(), 5);

    db().execute("UPDATE GLBPIVOTDISP SET AREA = 2 WHERE FIELDNAME = 'TRANSTYPENAME'");
    insert("GLBPIVOTDISP", {{"USERID", -778},
                            {"TABLENAME", "qryDesCube0"},
                            {"QRYNAME", "qryDesCube0"},
                            {"FIELDNAME", "NOSUCHFIELD"},
                            {"AREA", 1}});
    inStatusWindow([](Screen& window) {
        showTab(window, "tsDesCube");
        const auto& fields = window.form().get<PivotGrid>("pvtAnaliz").fields();
        const auto type = std::ranges::find(fields, QString("TRANSTYPENAME"), &PivotField::FieldName);
        ASSERT_NE(type, fields.end());
        EXPECT_EQ(type->Area, PivotArea::Filter);
        EXPECT_EQ(fields.size(), 5);
    });
}

} // namespace
} // namespace kavrel
