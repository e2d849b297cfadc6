#include "documents/counts/count_evaluation.h"

#include "core/messages/status.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct DifferenceCase {
    const char* story;
    CountedLine line;
    bool moves;
    int type;
    double entry, exit, quantity2;
};

void PrintTo(const DifferenceCase& c, std::ostream* out) { *out << c.story; }

class CountDifferences : public testing::TestWithParam<DifferenceCase> {};

TEST_P(CountDifferences, BringTheBooksToTheCount) {
    const DifferenceCase& c = GetParam();
    const CountDifference d = countDifference(c.line);
    EXPECT_EQ(d.moves, c.moves);
    if (!c.moves)
        return;
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.entry, c.entry);
    EXPECT_EQ(d.exit, c.exit);
    EXPECT_EQ(d.quantity2, c.quantity2);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CountDifferences,
    testing::Values(DifferenceCase{"surplus", {{12, 0, 0}, {10, 0, 0}}, true, CountSurplus, 2, 0, 0},
                    DifferenceCase{"shortage", {{7, 0, 0}, {10, 0, 0}}, true, CountShortage, 0, 3, 0},
                    DifferenceCase{"negative books", {{0, 0, 0}, {-4, 0, 0}}, true, CountSurplus, 4, 0, 0},
                    DifferenceCase{"equal", {{5, 2, 1}, {5, 2, 1}}, false, 0, 0, 0, 0},
                    DifferenceCase{"second unit short", {{5, 1, 0}, {5, 4, 0}}, true, CountShortage, 0, 0, 3},
                    DifferenceCase{
                        "exit with second unit over", {{7, 6, 0}, {10, 4, 0}}, true, CountShortage, 0, 3, -2}));

class StockCounts : public TradingTest {
protected:
    static CardDriver openCounts() { return openCard("frmStokSayim", 325); }

    /// A new count of the stocks whose number matches, made by the filter and saved.
    CardDriver countOf(const QString& pattern) {
        CardDriver slip = openCounts();
        expectMessage("Sayım Fişi Tarihinden önce");
        whenShown("TfrmStokSayimFiltre", [pattern](Screen filter) {
            filter.fill("STOCKNO", pattern).click("btnOnizleme");
            filter.screenshot("count_filter");
            filter.click("btnOlustur");
        });
        slip.add();
        EXPECT_FALSE(slip.save().editing()) << "the count was not saved";
        return slip;
    }

    void evaluate(CardDriver& slip) {
        answer(Yes).to("sayım fazlası ve sayım eksiği");
        slip.click("btnFisOlustur");
    }

    static QStringList countMovements() {
        return rows("SELECT ROOT, TRANSTYPE, DEPOTID, QENTRY, QEXIT, ISNULL(QUANTITY2, 0) FROM STOCKTRANS "
                    "WHERE ROOT IN (302, 303, 325) ORDER BY ROOT, STOCKID");
    }
};

TEST_F(StockCounts, AnUntouchedCountChangesNothingInAnyUnit) {
    db().execute("UPDATE STOCKTRANS SET QUANTITY2 = 10 WHERE ROOT = 301 AND STOCKID = 41");
    auto slip = countOf("KAL*");
    EXPECT_THAT(slip.lines({"STOCKNO", "DEPOTID", "QUANTITYCOUNT", "QREM", "QUANTITYCOUNT2", "QREM2"}),
                ElementsAre("KALEM|Merkez Depo|100|100|10|10"))
        << "what the books hold is the count in every unit";
    evaluate(slip);
    EXPECT_THAT(countMovements(), IsEmpty());
    EXPECT_EQ(db().scalar("SELECT SUM(QUANTITY2) FROM STOCKTRANS WHERE STOCKID = 41").toDouble(), 10);
    EXPECT_EQ(slip["APPROVE"].AsBoolean(), true);
}

TEST_F(StockCounts, ACountIsEnteredEvaluatedTakenBackAndEvaluatedThroughReceipts) {
    // The receipts are stored and taken away as any document is: nothing else writes their tables.
    auto slip = countOf("*");
    slip.change().clickCell("DBGDetail", 0, "QUANTITYCOUNT").type("47\t"); // DEFTER: 50 on the books
    slip.clickCell("DBGDetail", 2, "QUANTITYCOUNT").type("104\t");         // KALEM: 100
    slip.save().screenshot("stock_count");
    evaluate(slip);
    EXPECT_THAT(countMovements(), ElementsAre("325|3547|31|4|0|10.4", "325|3548|31|0|3|0"));
    EXPECT_THAT(rows("SELECT APPROVE FROM STOCKCOUNT"), ElementsAre("1"));
    EXPECT_EQ(onHand("DEFTER"), 47);
    EXPECT_EQ(onHand("KALEM"), 104);
    expectMessage("Önce Entegrasyonu Geri Alın.");
    slip.change();
    EXPECT_FALSE(slip.editing());

    slip.click("btnFisSil");
    EXPECT_THAT(countMovements(), IsEmpty());
    EXPECT_EQ(onHand("KALEM"), 100);

    slip.change().click("edtGC");
    slip.save();
    evaluate(slip);
    EXPECT_THAT(countMovements(), ElementsAre("302|3547|31|4|0|10.4", "303|3548|31|0|3|0"));
    EXPECT_THAT(rows("SELECT TRANSTYPE, ITEMNO, QUANTITY FROM STOCKRECEIPTITEM I JOIN STOCKRECEIPT R ON "
                     "R.RECEIPTID = I.RECEIPTID ORDER BY TRANSTYPE"),
                ElementsAre("302|1|4", "303|1|3"));
    EXPECT_EQ(onHand("KALEM"), 104);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(StockCounts, TheEvaluationSaysWhenItBringsTheStockBalancesUpToDate) {
    struct Shown final : StatusDisplay {
        QStringList* texts;
        explicit Shown(QStringList* texts) : texts(texts) {}
        void showBusy(const QString& text) override { *texts << text; }
        void hideBusy() override {}
        void showStatus(const QString&) override {}
    };
    QStringList shown;
    const auto display = statusDisplay.connectFor<Shown>(&shown);
    auto slip = countOf("KAL*");
    slip.change().clickCell("DBGDetail", 0, "QUANTITYCOUNT").type("104\t");
    slip.save();
    shown.clear();
    evaluate(slip);
    EXPECT_THAT(shown, ElementsAre("Entegrasyon Yapılıyor", "Stok Bakiyeleri Hesaplanıyor"));
    EXPECT_EQ(onHand("KALEM"), 104);
}

// A new line is among the rows while it is posted, and is no duplicate of itself.
TEST_F(StockCounts, ALineAddedByHandIsTaken) {
    auto slip = countOf("KALEM");
    slip.change().addLine({{"STOCKNO", "DEFTER"}, {"QUANTITYCOUNT", "48"}});
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(rows("SELECT S.STOCKNO, I.QUANTITYCOUNT FROM STOCKCOUNTITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID"
                     " ORDER BY S.STOCKNO"),
                ElementsAre("DEFTER|48", "KALEM|100"));
}

TEST_F(StockCounts, AFailedEvaluationIsToldAndLeavesNothing) {
    auto slip = countOf("KALEM");
    slip.change().clickCell("DBGDetail", 0, "QUANTITYCOUNT").type("90\t");
    slip.save();
    db().execute("CREATE TRIGGER REFUSE ON STOCKTRANS AFTER INSERT AS RAISERROR('sayım kilitli', 16, 1)");
    expectMessage("sayım kilitli");
    evaluate(slip);
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(slip["APPROVE"].AsBoolean(), false);
    db().execute("DROP TRIGGER REFUSE");
    evaluate(slip);
    EXPECT_EQ(onHand("KALEM"), 90);
}

TEST_F(StockCounts, TwoCountSlipsBecomeOne) {
    auto first = countOf("KALEM");
    auto second = countOf("K*");
    const int firstId = first["STOCKCOUNTID"].AsInteger();
    whenShown("TfrmStokSayimFisBirlestir", [](Screen merge) {
        merge.clickCell("dbgCounts", 0, "SEC").clickCell("dbgCounts", 1, "SEC");
        merge.screenshot("count_merge");
        merge.click("btnBirlestir");
    });
    expectMessage(QString::number(firstId) + " Ref. Nolu Fişte Birleşti");
    second.toList().chooseFromMenu("dbgSorgula", "miBirlestir");
    EXPECT_THAT(rows("SELECT STOCKCOUNTID FROM STOCKCOUNT"), ElementsAre(QString::number(firstId)));
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITYCOUNT FROM STOCKCOUNTITEM ORDER BY STOCKID"),
                ElementsAre("41|200", "43|200"))
        << "KALEM counted on both, KAGIT on the second";
}

TEST_F(StockCounts, TheAlternativeEntryFindsTheLineByItsLotAndRecordsTheCount) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    buy("320.001", {{"KAGIT", 6}});
    const QString lot = db().scalar("SELECT LOTNO FROM STOCKLOTS").toString();
    auto slip = countOf("KAGIT");
    const auto books = [] { return rows("SELECT QUANTITYCOUNT, QREM FROM STOCKCOUNTITEM WHERE STOCKLOTSID > 0"); };
    EXPECT_THAT(books(), ElementsAre("6|6"));
    whenShown("TfrmStokSayimGir", [lot](Screen entry) {
        entry.fill("edtLOTNO", lot).fill("edtQREM", "4");
        entry.screenshot("count_entry");
        entry.click("btnAktar").close();
    });
    slip.change().click("btnSayimGir");
    slip.save();
    EXPECT_THAT(books(), ElementsAre("4|6")) << "what was counted is the count; the books hold what they hold";
    evaluate(slip);
    EXPECT_EQ(onHand("KAGIT"), 204);
}

// A count line's amount is of what was counted; what the count moves is valued at its price, directly or on a receipt.
TEST_F(StockCounts, WhatTheCountMovesIsValuedAtTheLinesPrice) {
    expectMessage("Olarak Değiştirildi"); // the purchase price of the card follows
    buy("320.001", {{"KALEM", 5, 7}});
    auto slip = countOf("KALEM");
    slip.change().enter({{"COSTTYPE", "Son Alış"}}).click("upFlatButton1");
    slip.clickCell("DBGDetail", 0, "QUANTITYCOUNT").type("110\t");
    slip.save();
    evaluate(slip);
    const auto moved = [] {
        return rows("SELECT ROOT, QENTRY, PRICE, TOTAL, CURRTOTAL FROM STOCKTRANS WHERE ROOT IN (302, 325)");
    };
    EXPECT_THAT(moved(), ElementsAre("325|5|7|35.00|35"));
    slip.click("btnFisSil");
    slip.change().click("edtGC");
    slip.save();
    evaluate(slip);
    EXPECT_THAT(moved(), ElementsAre("302|5|7|35.00|35"));
    EXPECT_THAT(rows("SELECT I.QUANTITY, I.TOTAL, I.CURRTOTAL, R.TOTAL FROM STOCKRECEIPTITEM I JOIN STOCKRECEIPT R "
                     "ON R.RECEIPTID = I.RECEIPTID"),
                ElementsAre("5|35.00|35|35.00"));
}

// The books are read up to the count's day as a day, whether the count is made or its books are read again.
TEST_F(StockCounts, BooksReadAgainAreThoseTheCountWasMadeWith) {
    auto slip = countOf("KALEM");
    db().execute("UPDATE STOCKTRANS SET TRANSDATE = DATEADD(HOUR, 10, (SELECT TRANSDATE FROM STOCKCOUNT)) "
                 "WHERE ROOT = 301 AND STOCKID = 41");
    auto later = countOf("KALEM");
    EXPECT_THAT(later.lines({"STOCKNO"}), IsEmpty()) << "a movement later in the count's day is not on its books";
    slip.change().click("btnYenidenGetir");
    EXPECT_THAT(slip.lines({"STOCKNO", "QREM"}), ElementsAre("KALEM|0"));
}

// A serial in stock that the count did not find is on the books once, and the count takes it out.
TEST_F(StockCounts, ASerialInStockThatWasNotCountedGoesOut) {
    insert("STOCKSERIES", {{"STOCKID", 41}, {"STOCKSERIESID", 9}, {"SERIESNO", "SN9"}, {"STATUS", 2}});
    insert("STOCKSERIESTRANS", {{"STOCKID", 41},
                                {"STOCKSERIESID", 9},
                                {"ROOT", 301},
                                {"ENTRYEXIT", 1},
                                {"DEPOTID", 31},
                                {"TRANSDATE", QDate(2026, 1, 2)}});
    auto slip = countOf("KAGIT");
    slip.change().chooseFromMenu("DBGDetail", "miAktifSeriler");
    EXPECT_THAT(slip.lines({"STOCKNO", "SERIESNO", "DEPOTID", "QUANTITYCOUNT", "QREM"}),
                testing::Contains("KALEM|SN9|Merkez Depo|0|1"));
    slip.save();
    evaluate(slip);
    EXPECT_THAT(rows("SELECT STOCKID, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT = 325"), ElementsAre("41|0|1"));
    EXPECT_THAT(rows("SELECT ENTRYEXIT FROM STOCKSERIESTRANS WHERE ROOT = 325"), ElementsAre("2"));
}

// An imported serial number brings its stock; one that is nowhere is told on its line instead of being dropped.
TEST_F(StockCounts, ImportedSerialNumbersFindTheirStockOrSayTheyWereNotFound) {
    insert("STOCKSERIES", {{"STOCKID", 41}, {"STOCKSERIESID", 9}, {"SERIESNO", "SN9"}, {"STATUS", 2}});
    QTemporaryDir folder;
    QFile file(folder.filePath("sayim.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SN9;1\nSN404;1\n");
    file.close();
    insert("OUTINFO", {{"OUTINFOID", 1},
                       {"OUTINFONAME", "Seriler"},
                       {"TABLENAME", "STOCKCOUNTITEM"},
                       {"PATH", file.fileName()},
                       {"BREAKFORM", 0},
                       {"NOREADROW", 0},
                       {"BREAKCHAR", ";"}});
    insert("OUTINFOITEM", {{"OUTINFOID", 1}, {"ITEMNO", 1}, {"FIELDNAME", "SERIESNO"}, {"START", 0}, {"STOP", 0}});
    insert("OUTINFOITEM", {{"OUTINFOID", 1}, {"ITEMNO", 2}, {"FIELDNAME", "QUANTITYCOUNT"}, {"START", 0}, {"STOP", 0}});
    auto slip = countOf("KAGIT");
    slip.change().chooseFromMenu("DBGDetail", "miVeriAl1");
    EXPECT_THAT(slip.lines({"STOCKNO", "SERIESNO", "DESCRIPTION"}),
                testing::IsSupersetOf({"KALEM|SN9|", "|SN404|SN404 Nolu Seri Bulunamadı."}));
}

TEST_F(StockCounts, LinesArePricedByTheCountsCostType) {
    expectMessage("Olarak Değiştirildi"); // the purchase price of the card follows
    buy("320.001", {{"KALEM", 5, 7}});
    auto slip = countOf("KALEM");
    slip.change().enter({{"COSTTYPE", "Son Alış"}}).click("upFlatButton1");
    EXPECT_THAT(slip.lines({"STOCKNO", "PRICE", "TOTAL"}), ElementsAre("KALEM|7,00|735,00"));
    expectMessage("Lütfen bir fiyat tipi belirleyiniz.");
    slip.enter({{"COSTTYPE", "Stok Fiyat Tipi"}}).click("upFlatButton1");
}

} // namespace
} // namespace kavrel
