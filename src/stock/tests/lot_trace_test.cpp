#include "stock/lots/lot_trace.h"
#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

/// Flour bought in lot UN-1 at 5, milled by a production receipt into pencils of lot KL-7, which are then sold.
class LotTrace : public StockScreens {
protected:
    static constexpr int Flour = 901, Bought = 1, Made = 2;

    static void move(int root, int rootId, int line, int stock, int lot, double in, double out, int day,
                     double price = 0, int transType = 0) {
        const QDateTime date(session().glbPeriodStart.date().addDays(day), QTime());
        insert("STOCKTRANS", {{"STOCKID", stock},
                              {"TRANSDATE", date},
                              {"ITEMNO", rootId * 10 + line},
                              {"ROOT", root},
                              {"ROOTID", rootId},
                              {"ROOTRECEIPTNO", QString("F%1").arg(rootId)},
                              {"ROOTRECEIPTITEMNO", line},
                              {"STOCKLOTSID", lot},
                              {"DEPOTID", 1},
                              {"TRANSTYPE", transType},
                              {"QENTRY", in},
                              {"QEXIT", out},
                              {"PRICE", price}});
        insert("STOCKLOTSTRANS", {{"ROOT", root},
                                  {"ROOTID", rootId},
                                  {"ROOTRECEIPTITEMNO", line},
                                  {"STOCKLOTSID", lot},
                                  {"TRANSDATE", date},
                                  {"ENTRYEXIT", in > 0 ? 1 : 2}});
    }

    LotTrace() {
        insert("STOCK", {{"STOCKID", Flour}, {"STOCKNO", "UN"}, {"STOCKNAME", "Un"}, {"STATUS", 2}, {"FOLLOWLOT", 1}});
        insert("STOCKLOTS", {{"STOCKLOTSID", Bought}, {"STOCKID", Flour}, {"LOTNO", "UN-1"}, {"OPPLOTNO", "TD-88"}});
        insert("STOCKLOTS", {{"STOCKLOTSID", Made}, {"STOCKID", Pen}, {"LOTNO", "KL-7"}});
        move(201, 11, 1, Flour, Bought, 100, 0, 1, 5, 3500);
        move(8023, 12, 1, Flour, Bought, 0, 10, 3);
        move(8023, 12, 2, Pen, Made, 20, 0, 3);
    }

    static CardDriver search(const QString& lotNo) {
        auto screen = openCard("frmStokLotDedektifi", 326);
        screen.fill("edtLotNo", lotNo).click("btnGetir");
        return screen;
    }
};

TEST_F(LotTrace, AProducedLotLeadsThroughItsProductionToThePurchaseOfItsMaterial) {
    auto produced = search("KL-7");
    // Never dispatched: the production is where it starts, and the quantity made prices a unit.
    EXPECT_THAT(produced.rows("trLotTrans", {"ID", "PARENTID", "ROOTNAME", "LOTNO", "QENTRY", "QEXIT", "TOTAL"}),
                ElementsAre("1|0|Üretim Fişleri|KL-7|20,00|0,00|0,00", "3|1|Üretim Fişleri|UN-1|0,00|10,00|0,00",
                            "4|3|Satınalma Faturaları|UN-1|100,00|0,00|50,00"));
    EXPECT_EQ(produced.text("edtToplamMaliyet"), "50,00");
    EXPECT_EQ(produced.text("edtMiktar"), "20,00");
    EXPECT_EQ(produced.text("edtBirimMaliyet"), "2,50");
    produced.close();

    move(102, 13, 1, Pen, Made, 0, 6, 5, 0, 3521);
    move(102, 14, 1, Pen, Made, 0, 4, 6, 0, 3521);
    auto sold = search("KL-7");
    // Each sale starts a branch: the first sale is the top row and the second hangs below it. The rows show in the
    // order of the tree.
    EXPECT_THAT(sold.rows("trLotTrans", {"ID", "PARENTID", "ROOTNAME", "ROOTRECEIPTNO", "QEXIT", "PRICE", "TOTAL"}),
                ElementsAre("1|1|Satış İrsaliyeleri|F13|6,00|0,00|0,00", "2|1|Satış İrsaliyeleri|F14|4,00|0,00|0,00",
                            "5|2|Üretim Fişleri|F12|0,00|0,00|0,00", "7|5|Üretim Fişleri|F12|10,00|0,00|0,00",
                            "9|7|Satınalma Faturaları|F11|0,00|5,00|50,00", "4|1|Üretim Fişleri|F12|0,00|0,00|0,00",
                            "6|4|Üretim Fişleri|F12|10,00|0,00|0,00", "8|6|Satınalma Faturaları|F11|0,00|5,00|50,00"));
    EXPECT_EQ(sold.text("edtToplamMaliyet"), "100,00");
    EXPECT_EQ(sold.text("edtBirimMaliyet"), "0,00");
    EXPECT_EQ(sold.text("edtLotBilgiLOTNO"), "KL-7");
    sold.screenshot("lot_trace");
}

TEST_F(LotTrace, AnUnknownLotIsSaidSoAndTheTreeStaysEmpty) {
    auto screen = openCard("frmStokLotDedektifi", 326);
    screen.fill("edtLotNo", "YOK");
    expectMessage("Lot Bulunamadı");
    screen.click("btnGetir");
    EXPECT_TRUE(screen.rows("trLotTrans", {"ID"}).isEmpty());
    // Both numbers must match.
    screen.fill("edtLotNo", "UN-1").fill("edtKarsiLotNo", "TD-88").click("btnGetir");
    EXPECT_EQ(screen.text("edtLotBilgiOPPLOTNO"), "TD-88");
}

TEST_F(LotTrace, ATraceStopsAtItsCeiling) {
    // A lot bought once and sold on more lines than the tree may hold.
    for (int sale = 0; sale < LotTraceCeiling / 2 + 10; ++sale)
        insert("STOCKTRANS", {{"STOCKID", Flour},
                              {"TRANSDATE", QDateTime(session().glbPeriodStart.date().addDays(4), QTime())},
                              {"ITEMNO", 1000 + sale},
                              {"ROOT", 102},
                              {"ROOTID", 5000 + sale},
                              {"ROOTRECEIPTITEMNO", 1},
                              {"STOCKLOTSID", Bought},
                              {"TRANSTYPE", 3521},
                              {"QENTRY", 0},
                              {"QEXIT", 0.01}});
    const kavrel::LotTrace trace = traceLot(session().CompanyId, Bought);
    EXPECT_GT(trace.rows.size(), LotTraceCeiling);
    EXPECT_LT(trace.rows.size(), LotTraceCeiling + 10);
}

} // namespace
} // namespace kavrel
