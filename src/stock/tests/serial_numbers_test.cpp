#include "stock/serials/serial_numbers.h"

#include "stock/serials/serial_dialogs.h"
#include "stock/tests/stock_services_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class SerialNumbers : public StockServicesTest {
protected:
    /// A serial "S" + id of the pens, bought in the period before this one.
    static void bought(int id, const Row& more = {}) {
        insert("STOCKSERIES", {{"STOCKID", Pen},
                               {"STOCKSERIESID", id},
                               {"SERIESNO", "S" + QString::number(id)},
                               {"STATUS", 2},
                               {"INSERTDATE", day(1)}});
        moved(id, Purchase, 1, overridden({{"CPERIODID", 9}}, more));
    }
    static void moved(int id, int root, int rootId, const Row& more = {}) {
        insert("STOCKSERIESTRANS", overridden({{"STOCKID", Pen},
                                               {"STOCKSERIESID", id},
                                               {"ROOT", root},
                                               {"ROOTID", rootId},
                                               {"ROOTRECEIPTITEMNO", 1},
                                               {"DEPOTID", MainDepot},
                                               {"TRANSDATE", day(1)},
                                               {"ENTRYEXIT", root == Sale ? 2 : 1}},
                                              more));
    }
    static QStringList statuses() { return rows("SELECT STATUS FROM STOCKSERIES ORDER BY STOCKSERIESID"); }
};

TEST_F(SerialNumbers, TheStatusCountsTheMovementsOfAllPeriods) {
    bought(1);
    bought(2);
    moved(1, Sale, 7);
    SetStockSeriesStatus(Sale, 7);
    EXPECT_THAT(statuses(), ElementsAre("3", "2"));
    SetStockSeriesStatusNotRoot(Sale, 7);
    EXPECT_THAT(statuses(), ElementsAre("2", "2"));
}

TEST_F(SerialNumbers, TheGeneralStartIsKeptWithoutItsMonth) {
    const QString month = ServerDate().toString("yyMM");
    SetStartSeries(Pen, month + "0" + month);
    EXPECT_EQ(GetStartSeries(Ink), month + "0" + month);
    db().execute("UPDATE STOCK SET STOCKSERISTART = 'SN1' WHERE STOCKID = :PEN", Pen);
    SetStartSeries(Pen, "SN'2");
    EXPECT_EQ(GetStartSeries(Pen), "SN'2");
}

TEST(Warranty, EndsByTheCalendar) {
    const QDateTime start = QDate(2024, 1, 31).startOfDay();
    EXPECT_EQ(GarantiSureHesapla(start, WarrantyDays, 30).date(), QDate(2024, 3, 1));
    EXPECT_EQ(GarantiSureHesapla(start, WarrantyMonths, 1).date(), QDate(2024, 2, 29));
    EXPECT_FALSE(GarantiSureHesapla(start, WarrantyYears, 0).isValid());
    EXPECT_FALSE(GarantiSureHesapla(start, 7, 1).isValid());
    EXPECT_EQ(saleWarrantyEnd(start, 0, 0).date(), QDate(2026, 1, 31));
}

TEST_F(SerialNumbers, AnEntryIsNumberedScannedOrTyped) {
    bought(1);
    db().execute("UPDATE STOCK SET STOCKSERISTART = 'SN0098'");
    serials.append({{"ROOTRECEIPTITEMNO", 9}, {"ENTRYEXIT", 1}, {"SERIESNO", "BAŞKA"}});
    addLine(Pen, 3);
    whenShown("TfrmStockSeriGir", [this](Screen dialog) {
        EXPECT_EQ(dialog.text("lblSeriAdet"), "[3] Adet Seri Giriniz");
        dialog.click("btnNumarala").focus("edtBarkod").type("S1\nS1\nBAŞKA\nX1\n").screenshot("serial_entry");
        expectMessage("Seri No Seri eklenmiş");
        dialog.focus("dbgSeri").press("Down").type("SN0100").press("Up").click("btnOk");
    });
    EXPECT_EQ(enterSerials(document, {.line = lines, .serials = serials, .Root = Purchase}), 5);
    EXPECT_THAT(contents(serials, "ROOTRECEIPTITEMNO;SERIESNO;STOCKSERIESID"),
                ElementsAre("9|BAŞKA|", "1|SN0099|", "1|SN0100|", "1|SN0101|", "1|S1|1", "1|X1|"));
    EXPECT_EQ(GetStartSeries(Pen), "SN0101");

    addLine(Pen, 0);
    expectMessage("Miktar Giriniz");
    EXPECT_FALSE(enterSerials(document, {.line = lines, .serials = serials, .Root = Purchase}));
}

TEST_F(SerialNumbers, AnExitPicksFromTheWarehouseAndGivesTheWarranty) {
    db().execute("UPDATE STOCK SET WARRANTY = 5, WARRANTYTYPE = 1300");
    for (const int id : {1, 2, 3, 4})
        bought(id);
    bought(5, {{"DEPOTID", Shop}});
    moved(2, Sale, 6, {{"WARRANTYSTART", day(2)}, {"WARRANTYEND", day(9)}});
    moved(2, 302, 6);
    serials.append({{"ROOTRECEIPTITEMNO", 9}, {"ENTRYEXIT", 2}, {"STOCKID", Pen}, {"STOCKSERIESID", 3}});
    addLine(Pen, 2);
    const SerialExitRequest request{.line = lines, .serials = serials, .Tarih = day(20), .Root = Sale};
    whenShown("TfrmStockSeriCik", [this](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgSeri", {"SERIESNO"}), ElementsAre("S1", "S2", "S4"));
        dialog.focus("edtBarkod").type("S5\nS4\n").click("btnSecAktarAll").focus("edtBarkod").type("S1\n");
        dialog.doubleClickCell("dbgSeri", 0, "SERIESNO");
        expectMessage("Girilen Miktardan Fazla Seri Çıkamazsınız");
        dialog.click("btnSecAktar").chooseFromMenu("dbgCikilan", "Tümünü Seç").screenshot("serial_exit");
        dialog.click("btnOk");
    });
    EXPECT_EQ(chooseExitSerials(document, request), 2);
    const auto text = [](int ofMarch) { return Value(day(ofMarch)).toString(); };
    EXPECT_THAT(contents(serials, "SERIESNO;WARRANTYSTART;WARRANTYEND;RESERVBIT1").mid(1),
                ElementsAre("S1|" + text(20) + '|' + text(25) + "|1", "S2|" + text(2) + '|' + text(9) + "|1"));
    EXPECT_EQ(chooseExitSerials(document, request), 2) << "complete, so no dialog";
}

TEST_F(SerialNumbers, APurchaseReturnOffersOnlyWhatThatSupplierDelivered) {
    bought(1, {{"ACTID", 51}});
    bought(2, {{"ACTID", 52}});
    addLine(Pen, 1);
    whenShown("TfrmStockSeriCik", [](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgSeri", {"SERIESNO"}), ElementsAre("S2"));
        dialog.click("btnSecAktar").click("btnCancel");
    });
    EXPECT_FALSE(
        chooseExitSerials(document, {.line = lines, .serials = serials, .Tarih = day(20), .Root = 204, .ActId = 52}));
    EXPECT_TRUE(serials.IsEmpty());
}

TEST_F(SerialNumbers, FreeSerialsAreTypedLineByLine) {
    addLine(Ink, 5, {{"ITEMNO", 3}});
    db().execute("UPDATE STOCK SET FOLLOWSERIALFREE = 1 WHERE STOCKID = :PEN", Pen);
    EXPECT_FALSE(HasFreeSerialStocks(lines));
    addLine(Pen, 2, {{"ITEMNO", 1}});
    addLine(Pen, 1, {{"ITEMNO", 2}});
    EXPECT_TRUE(HasFreeSerialStocks(lines));
    bought(1);
    moved(1, Sale, 7);

    whenShown("TfrmSerbestStokSeriCik", [this](Screen dialog) {
        expectMessage("S1 Nolu Seri Giriş Yapılmış!");
        dialog.focus("dbgSeri").type("S1\n\nA\n").screenshot("free_serials");
        expectMessage("KALEM Nolu Stokta 1 Adet Seri Çıkmalısınız");
        dialog.click("btnOk").focus("dbgSeri").type("A\n").click("btnOk");
    });
    const auto typed = SelectFreeSerialExits(Sale, 7, lines, day(20));
    ASSERT_TRUE(typed);
    EXPECT_THAT(contents(*typed, "ITEMNO;STOCKID;SERIESNO"), ElementsAre("1|31|S1", "1|31|A", "2|31|A"));
    EXPECT_EQ(valueIn(*typed, 2, "WARRANTYEND"), Value(day(20).addYears(2)));
}

} // namespace
} // namespace kavrel
