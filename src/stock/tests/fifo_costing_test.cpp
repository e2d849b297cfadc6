#include "stock/costing/fifo_costing.h"
#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace costing;

/// Three purchases at 2, 3 and 4, a sale across the first two, a return to the supplier, a transfer to the second
/// warehouse and sales from both, worked by hand:
///
///     08.03 sale 12 from D1       10 at 2 + 2 at 3            = 26 / 12
///     10.03 return of 3 from D1   3 at 3 (not costed)
///     15.03 transfer 6 D1 -> D2   5 at 3 + 1 at 4             = 19 / 6, and the entry in D2 the same
///     20.03 sale 4 from D2        4 at 19/6
///     20.03 sale 9 from D1        9 at 4
class FifoCosting : public StockScreens {
protected:
    QDate day(int month, int dayOfMonth) const {
        return QDate(session().glbPeriodStart.date().year(), month, dayOfMonth);
    }

    void move(int month, int dayOfMonth, int itemNo, int transType, int root, int rootId, int depot, double in,
              double out, double price) {
        insert("STOCKTRANS", {{"STOCKID", Pen},
                              {"TRANSDATE", QDateTime(day(month, dayOfMonth), QTime())},
                              {"ITEMNO", itemNo},
                              {"TRANSTYPE", transType},
                              {"ROOT", root},
                              {"ROOTID", rootId},
                              {"ROOTRECEIPTITEMNO", 1},
                              {"DEPOTID", depot},
                              {"GRADEID", 0},
                              {"STOCKLOTSID", 0},
                              {"QENTRY", in},
                              {"QEXIT", out},
                              {"PRICE", price}});
    }

    FifoCosting() {
        move(3, 1, 1, transtype::Purchase, 202, 1, 1, 10, 0, 2);
        move(3, 5, 1, transtype::Purchase, 202, 2, 1, 10, 0, 3);
        move(3, 8, 1, transtype::Sale, 102, 3, 1, 0, 12, 9);
        move(3, 10, 1, 3502, 220, 4, 1, 0, 3, 3);
        move(3, 12, 1, transtype::Purchase, 202, 5, 1, 10, 0, 4);
        move(3, 15, 1, transtype::Transfer, 304, 6, 1, 0, 6, 0);
        move(3, 15, 2, transtype::Transfer, 304, 6, 2, 6, 0, 0);
        move(3, 20, 1, transtype::Sale, 102, 7, 2, 0, 4, 9);
        move(3, 20, 2, transtype::Sale, 102, 8, 1, 0, 9, 9);
        move(4, 1, 1, transtype::Purchase, 202, 9, 1, 10, 0, 5); // after the range: costed at its price all the same
        move(4, 2, 1, transtype::Sale, 102, 10, 1, 0, 1, 9);     // after the range: left alone
    }

    static QStringList costs() {
        return rows(
            "SELECT CONCAT(DAY(TRANSDATE), '.', ITEMNO, ' ', ISNULL(STR(COSTPRICE, 10, 4), '-')) FROM STOCKTRANS "
            "WHERE STOCKID = 900 ORDER BY TRANSDATE, ITEMNO");
    }

    double stfifo(int month, int dayOfMonth, int itemNo, int depot) const {
        return db()
            .scalar("DECLARE @COST FLOAT EXEC STFIFO :ITEMNO, 900, :D, :CI, 0, :DEPOT, @COST OUTPUT SELECT @COST",
                    itemNo, QDateTime(day(month, dayOfMonth), QTime()), session().CompanyId, depot)
            .toDouble();
    }
};

TEST_F(FifoCosting, TheRunFromTheMenuGivesTheCostsWorkedByHand) {
    auto run = openCard("frmStockMaliyetle", 335);
    run.fill("edtBaslangic", day(3, 1).toString("dd.MM.yyyy")).fill("edtBitis", day(3, 31).toString("dd.MM.yyyy"));
    expectMessage("İşlem Başarıyla Tamamlandı");
    run.screenshot("fifo_costing");
    run.click("btnMaliyetle");

    EXPECT_THAT(costs(), ElementsAre("1.1     2.0000", "5.1     3.0000", "8.1     2.1667", "10.1 -", "12.1     4.0000",
                                     "15.1     3.1667", "15.2     3.1667", "20.1     3.1667", "20.2     4.0000",
                                     "1.1     5.0000", "2.1 -"));
    // The procedure gives what the run gave, for a single exit.
    EXPECT_NEAR(stfifo(3, 8, 1, 1), 26.0 / 12, 1e-9);
    EXPECT_NEAR(stfifo(3, 20, 2, 1), 4, 1e-9);
    EXPECT_NEAR(stfifo(3, 20, 1, 2), 19.0 / 6, 1e-9);

    // A second run finds nothing to change.
    EXPECT_EQ(runFifoCosting(session().CompanyId, day(3, 1), day(3, 31)), 0);
}

TEST_F(FifoCosting, ARunOfManyCostsGivesTheSameCostsAndLeavesTheIndexesAndTheCardsAsTheyWere) {
    const auto indexes = [] {
        return rows("SELECT CONCAT(I.name, ' ', I.is_unique, ' ', I.is_primary_key, ' ', C.name, ' ', IC.key_ordinal) "
                    "FROM sys.indexes I "
                    "JOIN sys.index_columns IC ON IC.object_id = I.object_id AND IC.index_id = I.index_id "
                    "JOIN sys.columns C ON C.object_id = IC.object_id AND C.column_id = IC.column_id "
                    "WHERE I.object_id = OBJECT_ID('STOCKTRANS') ORDER BY I.name, IC.index_column_id");
    };
    const QStringList before = indexes();
    const auto onHand = [] { return db().scalar("SELECT QREM FROM STOCK WHERE STOCKID = 900").toDouble(); };
    const double held = onHand();
    ASSERT_GT(before.size(), 10);

    EXPECT_EQ(runFifoCosting(session().CompanyId, day(3, 1), day(3, 31), 1), 9);
    EXPECT_THAT(costs(), ElementsAre("1.1     2.0000", "5.1     3.0000", "8.1     2.1667", "10.1 -", "12.1     4.0000",
                                     "15.1     3.1667", "15.2     3.1667", "20.1     3.1667", "20.2     4.0000",
                                     "1.1     5.0000", "2.1 -"));
    EXPECT_EQ(indexes(), before);
    EXPECT_EQ(onHand(), held);
    move(4, 3, 1, transtype::Purchase, 202, 11, 1, 7, 0, 5);
    EXPECT_EQ(onHand(), held + 7) << "the cards follow the movements again";
}

TEST_F(FifoCosting, AMovementAtAnHourOfTheDayGetsItsCostAsWell) {
    insert("STOCKTRANS", {{"STOCKID", Pen},
                          {"TRANSDATE", QDateTime(day(3, 25), QTime(14, 30))},
                          {"ITEMNO", 1},
                          {"TRANSTYPE", transtype::Sale},
                          {"ROOT", 102},
                          {"ROOTID", 12},
                          {"ROOTRECEIPTITEMNO", 1},
                          {"DEPOTID", 1},
                          {"GRADEID", 0},
                          {"STOCKLOTSID", 0},
                          {"QEXIT", 2},
                          {"PRICE", 9}});
    EXPECT_EQ(runFifoCosting(session().CompanyId, day(3, 1), day(3, 31)), 10);
    // The first warehouse is empty by then: the sale takes the latest cost.
    EXPECT_THAT(rows("SELECT ISNULL(STR(COSTPRICE, 10, 4), '-') FROM STOCKTRANS WHERE DAY(TRANSDATE) = 25"),
                ElementsAre("    4.0000"));
}

TEST_F(FifoCosting, OnlyTheExitsWithinTheDatesAreCosted) {
    runFifoCosting(session().CompanyId, day(3, 9), day(3, 16));
    // The sale of the 8th still took its goods, so the transfer is costed as before; the 20th is left alone.
    EXPECT_THAT(costs(),
                ElementsAre("1.1     2.0000", "5.1     3.0000", "8.1 -", "10.1 -", "12.1     4.0000", "15.1     3.1667",
                            "15.2     3.1667", "20.1 -", "20.2 -", "1.1     5.0000", "2.1 -"));
}

TEST(FifoRule, AnExitBeyondTheStockTakesTheRestAtTheLatestCostAndSubcontractingCarriesTheLastComponent) {
    const QDate d(2026, 5, 1);
    std::vector<Movement> moves{
        {.stockId = 1, .date = d, .itemNo = 1, .transType = transtype::Purchase, .entered = 2, .price = 10},
        {.stockId = 1, .date = d, .itemNo = 2, .transType = transtype::Purchase, .entered = 1, .price = 16},
        {.stockId = 1, .date = d, .itemNo = 3, .transType = transtype::Sale, .root = 102, .issued = 4},
        // A subcontractor's dispatch: two components go out on line 1, the finished goods (stock 3) come in on it.
        {.stockId = 1,
         .date = d,
         .itemNo = 4,
         .transType = transtype::Subcontract,
         .root = 202,
         .rootId = 5,
         .rootLine = 1,
         .issued = 1},
        {.stockId = 2, .date = d, .itemNo = 1, .transType = transtype::Purchase, .entered = 5, .price = 7},
        {.stockId = 2,
         .date = d,
         .itemNo = 2,
         .transType = transtype::Subcontract,
         .root = 202,
         .rootId = 5,
         .rootLine = 1,
         .issued = 1},
        {.stockId = 3,
         .date = d,
         .itemNo = 1,
         .transType = 3563,
         .root = 202,
         .rootId = 5,
         .rootLine = 1,
         .entered = 1},
    };
    costByFifo(moves, d, d);
    EXPECT_DOUBLE_EQ(moves[2].cost, (2 * 10 + 16 + 16) / 4.0); // the fourth piece at the latest cost, 16
    EXPECT_DOUBLE_EQ(moves[3].cost, 16);
    EXPECT_DOUBLE_EQ(moves[5].cost, 7);
    EXPECT_DOUBLE_EQ(moves[6].cost, 7); // the last component costed stays
}

} // namespace
} // namespace kavrel
