#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "platform/data/database.h"
#include "shell/menu/menu_library.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/packing/packing_station.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A packing station of the stationer's: its scale is a pseudo-terminal, and its goods move from the main warehouse,
/// where they are made, into the branch's, where they wait for the lorry.
class PackagingStory : public TradingTest {
protected:
    PackagingStory() {
        setSwitch("YESNO_PPACKAGESTTRANS");
        insert("LABELPRINT", {{"LABELNO", 3}, {"DESCRIPTION", "Koli Etiketi"}, {"MACHINETYPE", "Z"}});
        for (const char* serial : {"S-1", "S-2"})
            insert("STOCKSERIES", {{"STOCKSERIESID", QString(serial).back().digitValue() + 800},
                                   {"STOCKID", firm::Pen},
                                   {"SERIESNO", serial},
                                   {"STATUS", 2}});
    }
    ~PackagingStory() override { closeAllForms(); }

    static CardDriver fromMenu(const QString& entry) {
        const MenuItem* item = mnuMenu().find(entry);
        EXPECT_TRUE(item && guarded([&] { ExecuteMenu(*item); }));
        settleEvents();
        return CardDriver(Screen(*dispatcher().lastOpened));
    }

    /// The lot's quantity in the main and the branch warehouse, by its movements.
    static QStringList lotL7() {
        return rows("SELECT T.DEPOTID, SUM(T.QENTRY - T.QEXIT) FROM STOCKTRANS T JOIN STOCKLOTS L ON "
                    "L.STOCKLOTSID = T.STOCKLOTSID WHERE L.LOTNO = 'L7' GROUP BY T.DEPOTID ORDER BY T.DEPOTID");
    }

    PseudoScale scale;
    PrinterDoubles printers;
    QStringList& printed = printers.jobs;
};

TEST_F(PackagingStory, ALotIsMadePackedByScanningAndWeighingSplitLabelledPrintedAndShipped) {
    const Screen window = openMainWindow();

    // Job orders and receipts, the least of production that packaging needs, lie under the stock menu.
    for (const char* entry : {"actfrmPJobOrderO", "actfrmPReceiptO", "actfrmPJobOrderOE"})
        EXPECT_EQ(mnuMenu().find(entry)->parent()->parent()->Tag, 300) << entry;
    EXPECT_FALSE(mnuMenu().find("actfrmPJobOrderOE")->Enabled) << "subcontract job orders are still to come";
    CardDriver jobOrders = fromMenu("actfrmPJobOrderO");
    jobOrders.add()
        .enter({{"RECEIPTNO", "IE-7"}, {"ACTNO", "120.001"}, {"STOCKNO", "DEFTER"}, {"QUANTITY", "40"}})
        .save();
    jobOrders.screenshot("job_order");
    CardDriver receipts = fromMenu("actfrmPReceiptO");
    receipts.add().enter({{"RECEIPTNO", "UF-7"}, {"PJOBORDERRECEIPTNO", "IE-7"}});
    EXPECT_EQ(receipts.text("STOCKNO"), "DEFTER") << "what the job order makes";
    receipts.enter({{"LOTNO", "L7"}, {"QUANTITY", "40"}, {"DEPOTID", "Merkez Depo"}}).save();
    receipts.screenshot("production_receipt");
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), 90);
    EXPECT_THAT(lotL7(), ElementsAre("31|40"));

    // Scanned: ten notebooks of the lot and two pens by their serial numbers.
    CardDriver packages = fromMenu("actfrmPPackage_");
    packages.add().enter({{"ACTNO", "120.001"},
                          {"DEPOTIDEXIT", "Merkez Depo"},
                          {"DEPOTIDENTRY", "Şube Depo"},
                          {"LABELID", "Koli Etiketi"}});
    packages.addLine({{"LOTNO", "L7"}, {"QUANTITY", "10"}});
    packages.fill("edtSeriNo", "S-1").fill("edtSeriNo", "S-2");
    EXPECT_THAT(packages.lines({"STOCKNO", "PJOBORDERNO", "PJOBENTRYNO", "LOTNO", "QUANTITY"}),
                ElementsAre("DEFTER|IE-7|UF-7|L7|10", "KALEM||||1", "KALEM||||1"));
    packages.save();
    EXPECT_THAT(printed, ElementsAre("document")) << "a station with a scale prints each package";
    EXPECT_THAT(lotL7(), ElementsAre("31|30", "32|10"));
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 2);

    // Weighed: a quarter kilo a notebook, two kilos over the tare.
    whenShown("TfrmPPackageScale", [this](Screen weighing) {
        weighing.fill("edtLOTNO", "L7").fill("edtDara", "0,50").fill("edtBirimKg", "0,25");
        scale.weigh(250);
        EXPECT_EQ(weighing.text("edtAdet"), "8");
        weighing.press("F9");
        EXPECT_EQ(weighing.text("edtKalan"), "22") << "forty made, eighteen packed";
        weighing.click("btnKapat");
    });
    packages.click("btnTartim");
    EXPECT_THAT(lotL7(), ElementsAre("31|22", "32|18"));

    // Split: what remains of the lot in boxes of eleven.
    whenShown("TfrmPPackageFast", [](Screen split) {
        split.fill("edtLOTNO", "L7").fill("QUANTITYPACK", "11").fill("PACKCOUNT", "2").fill("EdtPaketNo", "K-01");
        split.click("btnOk");
    });
    packages.click("btnFastPackage");
    EXPECT_THAT(rows("SELECT PPACKAGENO FROM PPACKAGE WHERE PPACKAGENO LIKE 'K-%' ORDER BY 1"),
                ElementsAre("K-01", "K-02"));
    EXPECT_THAT(lotL7(), ElementsAre("31|0", "32|40")) << "the whole lot is packed and waits in the branch";
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), 50);
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 40);

    // Labelled and printed again.
    packages.toList().goTo("PPACKAGENO", "00000001");
    answer(Yes).to("Yazdırma İşlemini onaylayınız.");
    packages.click("BTNBarkod");
    packages.press("F5");
    EXPECT_THAT(printed, ElementsAre("document", "document", "label 3 00000001 42", "document"));
    EXPECT_THAT(rows("SELECT PPACKAGENO, PRINTCOUNT FROM PPACKAGE WHERE PPACKAGENO LIKE '0%' ORDER BY 1"),
                ElementsAre("00000001|2", "00000002|1"));
    packages.screenshot("packaging_story");

    // Shipped: the job order's open packages leave the branch by one delivery slip, which prints at once.
    printed.clear();
    answer(Yes).to("IE-7 nolu İş emrine ait Aktif paketlerin sevkiyatı oluşturulacak!");
    expectMessage("Paketlerin 00000001 nolu sevkiyat fişi oluşturuldu.");
    packages.click("btnSevkiyat");
    EXPECT_THAT(rows("SELECT P.PPACKAGENO, P.STATUS FROM PPACKAGE P JOIN PDELIVERYPACK D ON D.PPACKAGEID = "
                     "P.PPACKAGEID ORDER BY 1"),
                ElementsAre("00000001|3", "00000002|3", "K-01|3", "K-02|3"));
    EXPECT_THAT(rows("SELECT S.STOCKNO, I.QUANTITY FROM PDELIVERYITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID "
                     "ORDER BY 1"),
                ElementsAre("DEFTER|40", "KALEM|2"));
    EXPECT_THAT(printed, ElementsAre("choose")) << "the delivery's own print offers its reports";
    EXPECT_THAT(lotL7(), ElementsAre("31|0", "32|40")) << "the goods leave with the dispatch, not with the delivery";
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

} // namespace
} // namespace kavrel
