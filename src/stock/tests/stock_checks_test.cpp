#include "core/data/transactions.h"
#include "stock/checks/negative_stock.h"
#include "stock/checks/stock_limits.h"
#include "stock/tests/stock_services_test.h"

#include <future>

namespace kavrel {
namespace {

using testing::ElementsAre;

class StockChecks : public StockServicesTest {
protected:
    StockChecks() { setParameter("STOKMIKTARKONTROL_SMK", "921"); }

    bool maySave(int root, int id = 0) { return StokMiktarKontrol(header, lines, &lots, &links, root, id, false); }
    bool mayDelete(int root, int id) { return StokMiktarKontrol(header, lines, &lots, &links, root, id, true); }

    /// Stock, warehouse, lot, balance and quantity of each; the window's sentence ends by what follows it.
    void expectShortages(const QStringList& expected, const QString& next = {}) {
        whenShown("TfrmEldekiStokMiktarlari", [expected, next](Screen window) {
            EXPECT_EQ(window.rows("grdUyari", {"STOCKNO", "DEPOTNO", "LOTNO", "QREM", "QEXIT"}), expected);
            EXPECT_FALSE(window.form().Caption().isEmpty());
            EXPECT_TRUE(window.text("lblAciklama").startsWith("Bu belge, aşağıdaki stokların bakiyesini"));
            if (!next.isEmpty())
                EXPECT_TRUE(window.text("lblAciklama").endsWith(next)) << window.text("lblAciklama");
            window.press("F3");
        });
    }

    void block(int order, double quantity, const Row& blockage = {}, int lineStatus = 2) {
        const Row key =
            overridden({{"RECEIPTID", order}, {"ITEMNO", 1}, {"STOCKID", Pen}, {"QUANTITY", quantity}}, blockage);
        insert("STOCKBLOCKAGE", key);
        Row orderLine = overridden(key, {{"STATUS", lineStatus}});
        std::erase_if(orderLine, [](const auto& value) { return value.first == "LASTDATE"; });
        insert("ORDERSITEM", orderLine);
    }

    TupMemoryData& links = table("tmpDeliveryTrans", "ROOTRECEIPTITEMNO");
};

TEST_F(StockChecks, BalancesFollowEveryChangeOfTheMovementsAndCanBeRepaired) {
    move(Pen, 10);
    move(Pen, -3, {{"DEPOTID", Null}, {"STOCKLOTSID", Null}});
    move(Pen, 0.1, {{"STOCKLOTSID", 5}, {"CPERIODID", 9}});
    db().execute("UPDATE STOCKTRANS SET DEPOTID = :SHOP, QENTRY = 8 WHERE ITEMNO = 1", Shop);
    db().execute("DELETE FROM STOCKTRANS WHERE ITEMNO = 3");
    const QString kept = "SELECT DEPOTID, CAST(QREM AS FLOAT) FROM STOCKBALANCE WHERE QREM <> 0 ORDER BY 1";
    EXPECT_THAT(rows(kept), ElementsAre("0|-3", "42|8"));

    db().execute("UPDATE STOCKBALANCE SET QREM = 99");
    db().execute("EXEC SP_UPDATESTOCKALL :COMPANY, :STOCK, 1", CompanyId, Pen);
    EXPECT_THAT(rows(kept), ElementsAre("0|-3", "42|8"));
}

TEST_F(StockChecks, TheLastTenthMayGoButNoMore) {
    move(Pen, 0.3, {{"CPERIODID", 9}});
    move(Pen, -0.1, {{"TRANSDATE", day(31)}});
    move(Pen, 50, {{"DEPOTID", Shop}});
    move(Pen, 50, {{"COMPANYID", 99}});
    addLine(Pen, 0.2);
    EXPECT_TRUE(maySave(Sale));

    addLine(Pen, 0.0001);
    addLine(Ink, 4);
    whenShown("TfrmEldekiStokMiktarlari", [](Screen window) {
        EXPECT_THAT(window.rows("grdUyari", {"STOCKNO", "QREM", "QEXIT"}),
                    ElementsAre("BOYA|0,00|4,00", "KALEM|0,20|0,2001"));
        EXPECT_THAT(window.rows("grdExtreDepo"), ElementsAre());
        window.clickCell("grdUyari", 1, "STOCKNO").screenshot("on_hand");
        EXPECT_THAT(window.rows("grdExtreDepo", {"DEPOTNO", "QREMINDER"}),
                    ElementsAre("ANA|0,30", "ANA|-0,10", "MGZ|50,00"));
        window.click("btnKapat");
    });
    EXPECT_FALSE(maySave(Sale));
}

TEST_F(StockChecks, TheParametersChooseBetweenSilenceWarningAndRefusal) {
    addLine(Pen, 1);
    setParameter("STOKMIKTARKONTROL_SMK", "");
    EXPECT_TRUE(maySave(Sale));
    setParameter("STOKMIKTARKONTROL_SMK", "920");
    expectShortages({"KALEM|ANA||0,00|1,00"}, "Kapattığınızda kayıt sürer.");
    EXPECT_TRUE(maySave(Sale));
    setSwitch("YESNO_LOTNOREQ");
    expectShortages({"KALEM|ANA||0,00|1,00"},
                    "Kapattığınızda belge kaydedilmez; miktarları düzeltip yeniden kaydedin.");
    EXPECT_FALSE(maySave(Sale));

    EXPECT_TRUE(maySave(103)) << "an order moves nothing";
    EXPECT_TRUE(mayDelete(Sale, 7));
    links.append({{"ROOTRECEIPTITEMNO", 1}});
    EXPECT_TRUE(maySave(Sale)) << "its dispatch has moved it";
}

TEST_F(StockChecks, ASavedDocumentIsJudgedWithoutItsOwnMovements) {
    move(Pen, 10, {{"ROOTID", 7}});
    move(Pen, -8, {{"ROOTID", 7}});
    addLine(Pen, 10);
    EXPECT_TRUE(maySave(Sale, 7));
    EXPECT_TRUE(maySave(Purchase, 7));
    expectShortages({"KALEM|ANA||-8,00|10,00"}, "Kapattığınızda belge silinmez.");
    EXPECT_FALSE(mayDelete(Purchase, 7));

    lines.EmptyTable();
    addLine(Pen, 7);
    expectShortages({"KALEM|ANA||-8,00|7,00"});
    EXPECT_FALSE(maySave(Purchase, 7));

    lines.EmptyTable();
    addLine(Ink, 10);
    expectShortages({"KALEM|ANA||-8,00|0,00"});
    EXPECT_FALSE(maySave(Purchase, 7)) << "the pens that it brought are sold";
}

TEST_F(StockChecks, LotsHaveBalancesOfTheirOwnAndMustAddUp) {
    insert("STOCKLOTS", {{"STOCKLOTSID", 6}, {"STOCKID", Pen}, {"LOTNO", "L6"}});
    move(Pen, 20, {{"STOCKLOTSID", 5}});
    move(Pen, 3, {{"STOCKLOTSID", 6}});
    addLine(Pen, 10, {{"STOCKNO", "KALEM"}});
    lots.append({{"ROOTRECEIPTITEMNO", 1}, {"ENTRYEXIT", 2}, {"STOCKLOTSID", 5}, {"QUANTITY", 6}});
    expectMessage("1 Sıradaki 'KALEM' Nolu Stoğun Lot Miktarı Eksik  Çıkılan Miktar : 10 Lot Miktar : 6");
    EXPECT_FALSE(maySave(Sale));

    lots.append({{"ROOTRECEIPTITEMNO", 1}, {"ENTRYEXIT", 2}, {"STOCKLOTSID", 6}, {"QUANTITY", 4}});
    expectShortages({"KALEM|ANA|L6|3,00|4,00"});
    EXPECT_FALSE(maySave(Sale));
}

TEST_F(StockChecks, TransfersAndProductionAreCheckedOnBothSides) {
    move(Pen, 5);
    move(Pen, -5, {{"ROOT", 304}, {"ROOTID", 7}});
    move(Pen, 5, {{"ROOT", 304}, {"ROOTID", 7}, {"DEPOTID", Shop}});
    move(Pen, -4, {{"DEPOTID", Shop}});
    auto& transfer = table("transfer", "ITEMNO;STOCKID;DEPOTIDEXIT;DEPOTIDENTRY", "QUANTITY");
    const auto mayTransfer = [&](double quantity) {
        transfer.EmptyTable();
        transfer.append({{"STOCKID", Pen}, {"DEPOTIDEXIT", MainDepot}, {"DEPOTIDENTRY", Shop}, {"QUANTITY", quantity}});
        return StokMiktarKontrol(header, transfer, nullptr, nullptr, 304, 7, false);
    };
    EXPECT_TRUE(mayTransfer(4));
    expectShortages({"KALEM|MGZ||-4,00|3,00"});
    EXPECT_FALSE(mayTransfer(3));
    expectShortages({"KALEM|ANA||5,00|6,00"});
    EXPECT_FALSE(mayTransfer(6));

    move(Ink, 2, {{"ROOT", 306}, {"ROOTID", 8}});
    move(Ink, -2);
    auto& product = table("product", "STOCKID;DEPOTID", "QUANTITY");
    product.append({{"STOCKID", Ink}, {"DEPOTID", MainDepot}, {"QUANTITY", 1}});
    addLine(Pen, 1);
    expectShortages({"BOYA|ANA||-2,00|1,00", "KALEM|ANA||0,00|1,00"});
    EXPECT_FALSE(StokMiktarKontrolUretimFisi(product, lines, nullptr, 306, 8, false));
}

TEST_F(StockChecks, TwoWorkstationsCannotBothIssueTheLastItem) {
    move(Pen, 1);
    move(Ink, 1);
    addLine(Ink, 1);
    addLine(Pen, 1);
    auto& reversed = table("reversed", "STOCKID;DEPOTID", "QUANTITY");
    for (const int stock : {Pen, Ink})
        reversed.append({{"STOCKID", stock}, {"DEPOTID", MainDepot}, {"QUANTITY", 1}});

    std::promise<void> checked;
    auto other = std::async(std::launch::async, [&] {
        db().open(address());
        inTransaction([&] {
            EXPECT_TRUE(StokMiktarKontrol(header, reversed, nullptr, nullptr, Sale, 0, false));
            checked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            move(Pen, -1);
        });
        db().close();
    });
    checked.get_future().wait();
    StartTrans();
    whenShown("TfrmEldekiStokMiktarlari", [](Screen window) {
        EXPECT_FALSE(InTransaction()) << "nobody waits while the user reads";
        window.close();
    });
    EXPECT_FALSE(maySave(Sale));
    RollBackTrans();
    other.get();
}

TEST_F(StockChecks, ManyLinesCostNoMoreStatementsThanOne) {
    setSwitch("YESNO_STKMINMIKTARKONTROL");
    const auto statementsFor = [&](int firstStock, int lastStock) {
        for (int stock = firstStock; stock <= lastStock; ++stock) {
            move(stock, 1);
            addLine(stock, 1);
        }
        const qint64 before = db().statementCount();
        inTransaction([&] {
            EXPECT_FALSE(warnBelowMinimum(lines, Sale, 7, day(20)));
            EXPECT_TRUE(maySave(Sale, 7) && BlokKontrol(lines, Sale, 7));
        });
        return db().statementCount() - before;
    };
    statementsFor(100, 100);
    const qint64 forTwo = statementsFor(101, 101);
    EXPECT_LE(statementsFor(102, 150), forTwo);
}

TEST_F(StockChecks, OpenBlockagesOfTheCompanyCountTogether) {
    move(Pen, 12);
    move(Pen, -2, {{"ROOTID", 7}});
    block(1, 4);
    block(2, 3, {{"LASTDATE", ServerDate()}});
    block(3, 50, {{"LASTDATE", ServerDate().addDays(-1)}});
    block(4, 50, {}, 3);
    block(5, 50, {{"COMPANYID", 99}});
    addLine(Pen, 3);
    EXPECT_TRUE(BlokKontrol(lines, Sale, 0));

    addLine(Pen, 2);
    EXPECT_TRUE(BlokKontrol(lines, Sale, 7)) << "its own two come back";
    EXPECT_TRUE(BlokKontrol(lines, Purchase, 0));
    EXPECT_TRUE(BlokKontrol(lines, 103, 1)) << "the order that has blocked four";
    for (const int root : {Sale, 103}) {
        expectMessage("'KALEM' Stoğun Bakiye Yetersiz. \nBakiye : 10,0\nBloklanan : 7,0\nÇıkılacak : 5,0\nFark : -2,0");
        EXPECT_THROW(BlokKontrol(lines, root, 0), Abort);
    }
}

TEST_F(StockChecks, TheMinimumIsHeldAgainstThePeriodUpToTheDate) {
    db().execute("UPDATE STOCK SET QUANTITYMIN = 5 WHERE STOCKID = :PEN", Pen);
    move(Pen, 10);
    move(Ink, 1);
    move(Pen, -4, {{"ROOTID", 7}});
    move(Pen, 100, {{"TRANSDATE", day(25)}});
    move(Pen, 100, {{"CPERIODID", 9}});
    EXPECT_FALSE(StokMinMiktarKontrol(Pen, Sale, 7, day(20), 6, 0)) << "switched off";

    setSwitch("YESNO_STKMINMIKTARKONTROL");
    EXPECT_FALSE(StokMinMiktarKontrol(Pen, Sale, 7, day(20), 5, 0));
    expectMessage("Stok Seviyesi Min Miktar (5) Altına Düşüyor");
    EXPECT_TRUE(StokMinMiktarKontrol(Pen, Sale, 7, day(20), 6, 0));

    addLine(Pen, 1);
    addLine(Pen, 1);
    addLine(Ink, 9);
    EXPECT_FALSE(warnBelowMinimum(lines, Purchase, 0, day(20)));
    expectMessage("'KALEM' Stok Seviyesi");
    EXPECT_TRUE(warnBelowMinimum(lines, Sale, 0, day(20)));
    EXPECT_FALSE(messages().last().contains("BOYA"));

    links.append({{"ROOTRECEIPTITEMNO", 2}});
    EXPECT_FALSE(warnBelowMinimum(lines, Sale, 0, day(20), &links)) << "an invoice's line that its dispatch moved";
    expectMessage("'KALEM' Stok Seviyesi");
    EXPECT_TRUE(warnBelowMinimum(lines, 303, 0, day(20), &links)) << "an exit slip's line moves what it names";
}

TEST_F(StockChecks, TheMinimumWindowSetsReservationsAgainstWhatIsOnHand) {
    move(Pen, 10, {{"QUANTITY2", 5}});
    move(Pen, -4, {{"QUANTITY2", 2}});
    insert("STOCKRESERVE",
           {{"STOCKRESERVEID", 1}, {"STOCKID", Pen}, {"DEPOTID", MainDepot}, {"QENTRY", 1.234}, {"STATUS", 2}});
    whenShown("TfrmStokMiktarUyarisi", [](Screen window) {
        EXPECT_EQ(window.text("STOCKNO"), "KALEM");
        EXPECT_THAT(window.rows(), ElementsAre("|ANA|6,00|3,00|0,00|1,23|4,77")) << "two decimals";
        window.screenshot("minimum");
        window.press("Esc");
    });
    StokMiktarUyarisi(Pen);
}

} // namespace
} // namespace kavrel
