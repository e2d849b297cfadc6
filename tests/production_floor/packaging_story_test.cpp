#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "shell/menu/menu_library.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/packing/packing_station.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QDate>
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

/// The stationer makes ink of paper and notebooks of paper and ink, sells notebooks from the packing station, and has
/// a subcontractor make more of them.
class ProductionStory : public PackagingStory {
protected:
    static constexpr int Ink = 44, Tree = 7;

    ProductionStory() {
        setParameter("MALIYETTIPI_306", "3601"); // components leave at their first-in cost
        insert("STOCK", {{"STOCKID", Ink},
                         {"STOCKNO", "MUREKKEP"},
                         {"STOCKNAME", "Mürekkep"},
                         {"STATUS", 2},
                         {"UNITID", 1},
                         {"FOLLOWSTOCK", true},
                         {"VATSALES", 0},
                         {"FOLLOWLOT", true},
                         {"SHELFLIFE", 0}});
        insert("STOCKPACKAGE", {{"STOCKPACKAGEID", 733}, {"PACKAGENAME", "Koli"}});
        // The open product tree by which a notebook that comes back from the subcontractor brings its waste paper.
        insert("PPROTREEOPENTOP", {{"PPROTREEID", Tree}, {"STOCKID", firm::Notebook}, {"QUANTITY", 1}});
        insert("PPROTREEOPEN",
               {{"PPROTREEID", Tree}, {"ITEMID", 1}, {"STOCKID", firm::Notebook}, {"PURCMATINPUT", true}});
        insert("PPROTREEOPENOPROD", {{"PPROTREEID", Tree},
                                     {"ITEMID", 1},
                                     {"STOCKID", firm::Paper},
                                     {"GRADEID", 0},
                                     {"QUANTITY", 0.2},
                                     {"COSPERCENT", 10},
                                     {"DEPOTID", firm::MainDepot}});
    }

    /// Quantity and value of each stock movement of a kind of document, in a stable order.
    static QStringList stockMovementsOf(int root) {
        return rows("SELECT S.STOCKNO, T.DEPOTID, ISNULL(L.LOTNO, ''), T.QENTRY, T.QEXIT, T.TOTAL FROM STOCKTRANS T "
                    "JOIN STOCK S ON S.STOCKID = T.STOCKID LEFT JOIN STOCKLOTS L ON L.STOCKLOTSID = T.STOCKLOTSID "
                    "WHERE T.ROOT = :ROOT ORDER BY T.ROOTID, T.QENTRY DESC, S.STOCKNO, L.LOTNO",
                    {root});
    }

    static QStringList lotsOfInk() {
        return rows("SELECT L.LOTNO, SUM(T.QENTRY - T.QEXIT) FROM STOCKTRANS T JOIN STOCKLOTS L ON L.STOCKLOTSID = "
                    "T.STOCKLOTSID WHERE T.STOCKID = :INK GROUP BY L.LOTNO",
                    {Ink});
    }

    static QStringList orderLine() { return rows("SELECT QUANTITY, DQUANTITY, STATUS FROM ORDERSITEM"); }

    static CardDriver newDocument(const QString& entry, const QString& account) {
        CardDriver document = fromMenu(entry);
        document.add().enter({{"ACTNO", account}});
        return document;
    }
};

TEST_F(ProductionStory, FromARecipeToTheCustomerAndTheSubcontractorStockCostsAndOrdersAgreeAfterEachStep) {
    const Screen window = openMainWindow();

    // A recipe: ink is made of paper, ten notebooks of two kilos of paper and four of ink.
    CardDriver recipes = fromMenu("actfrmStokBaseRecete");
    recipes.goTo("STOCKNO", "MUREKKEP").change().addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "1"}}).save();
    recipes.goTo("STOCKNO", "DEFTER").change().enter({{"QTYTREE", "10"}});
    recipes.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "2"}}).addLine({{"STOCKNO", "MUREKKEP"}, {"QUANTITY", "4"}});
    recipes.save();

    // Production slips: twenty of ink as lot M1 from paper at 30, then ten notebooks that take their ink by its lot.
    CardDriver slips = fromMenu("actfrmImalat_306");
    slips.add()
        .enter({{"STOCKNO", "MUREKKEP"}, {"DEPOTID", "Merkez Depo"}, {"QUANTITY", "20"}, {"LOTNO", "M1"}})
        .save();
    EXPECT_THAT(stockMovementsOf(306), ElementsAre("MUREKKEP|31|M1|20|0|600.00", "KAGIT|31||0|20|600.00"))
        << "the ink enters at what its paper cost";
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    slips.add().enter({{"DEPOTID", "Merkez Depo"}, {"QUANTITY", "10"}, {"STOCKNO", "DEFTER"}});
    EXPECT_THAT(slips.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|2", "MUREKKEP|4"));
    slips.save();
    EXPECT_THAT(stockMovementsOf(306).mid(2),
                ElementsAre("DEFTER|31||10|0|180.00", "KAGIT|31||0|2|60.00", "MUREKKEP|31|M1|0|4|120.00"))
        << "two kilos at 30 and four of ink at 30 make ten notebooks at 18";
    EXPECT_THAT(lotsOfInk(), ElementsAre("M1|16"));
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), 60);
    EXPECT_EQ(onHand("KAGIT"), 178);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());

    // A customer orders the ten notebooks, and they are planned for today on the calendar.
    CardDriver orders = newDocument("actfrmOrders_103", "120.001");
    orders.enter({{"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(orders, {"DEFTER", 10, 25});
    ASSERT_FALSE(orders.save().editing());
    const int orderId = orders["RECEIPTID"].AsInteger();
    CardDriver plan = fromMenu("actfrmPDeliveryPlan");
    for (const ChoiceItem& item : plan.edit("cmbOrderType").Properties.Items())
        if (item.value.toInt() == firm::typeOf(103))
            plan.fill("cmbOrderType", item.description);
    plan.click("btnGetir");
    plan.clickCell("grdOrders", 0, "SEVKEDILECEKMIKTAR").type("10\t");
    plan.click("btnPlanla");
    EXPECT_THAT(rows("SELECT RECEIPTID, QUANTITY FROM PDELIVERYPLAN"), ElementsAre(QString("%1|10").arg(orderId)));
    plan.close();

    // The packing station makes a box of the order's line, which moves the notebooks to the branch.
    CardDriver packages = fromMenu("actfrmPPackage_");
    packages.add().enter({{"ACTNO", "120.001"},
                          {"DEPOTIDEXIT", "Merkez Depo"},
                          {"DEPOTIDENTRY", "Şube Depo"},
                          {"STOCKPACKAGEID", "Koli"}});
    whenShown("TfrmPSiparisPaketSecim", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC");
        picker.click("BtnTamam");
    });
    answer(Yes).to("adet paket oluşturulacak");
    packages.click("btnSatisSiparis");
    packages.save();
    EXPECT_THAT(rows("SELECT I.QUANTITY, I.ORDERSID, I.ORDERSITEMNO FROM PPACKAGEITEM I"),
                ElementsAre(QString("10|%1|1").arg(orderId)));
    EXPECT_THAT(printed, IsEmpty()) << "a package of order lines does not print by itself";
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), 50);
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 10);
    const QString packageNo = packages["PPACKAGENO"].AsString();

    // The delivery slip takes the box from the branch, tied to the order line and the day's plan.
    CardDriver delivery = newDocument("actfrmPDelivery", "120.001");
    delivery.enter({{"DEPOTIDEXIT", "Şube Depo"}});
    delivery.focus("edtPaketNo").type(packageNo).press("Enter");
    whenShown("TfrmPDeliveryPlanSec", [](Screen rows) { rows.click("btnOtomatikKapat").click("BtnTamam"); });
    delivery.save();
    EXPECT_THAT(rows("SELECT ORDERSID, ORDERSITEMNO, QUANTITY FROM PDELIVERYORDERS"),
                ElementsAre(QString("%1|1|10").arg(orderId)));
    EXPECT_THAT(rows("SELECT ORDERSID, QUANTITY FROM PDELIVERYPLANTRANS"), ElementsAre(QString("%1|10").arg(orderId)));
    EXPECT_THAT(rows("SELECT STATUS FROM PPACKAGE"), ElementsAre("3"));
    EXPECT_THAT(orderLine(), ElementsAre("10|0|2")) << "nothing has left yet";
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 10);

    // The production dispatch takes the delivery over: the notebooks leave the branch and the order is delivered.
    CardDriver dispatch = newDocument("actfrmFISPARAMIKTARCLASS_102", "120.001");
    whenShown("TfrmPSevkSecim", [](Screen deliveries) {
        deliveries.clickCell("dbgSecilen", 0, "SEC");
        deliveries.click("BtnTamam");
    });
    whenShown("TfrmOrderMatch", [](Screen match) { match.click("btnOtoEslestir").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miUretimSevkIslemi");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("DEFTER|10|25,00"));
    dispatch.save();
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 0);
    EXPECT_THAT(stockMovementsOf(102), ElementsAre(QString("DEFTER|%1||0|10|250.00").arg(firm::BranchDepot)));
    EXPECT_THAT(orderLine(), ElementsAre("10|10|3")) << "the order line is delivered and closed";
    EXPECT_THAT(rows("SELECT DELIVERYSTATUS FROM PDELIVERY"), ElementsAre("15075"));
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());

    // Subcontracting: five notebooks are ordered from the supplier, who gets five of ink by their lot and sends the
    // notebooks back at 20 each, with the waste paper that his tree gives back.
    CardDriver jobOrders = fromMenu("actfrmPJobOrderOE");
    jobOrders.add()
        .enter({{"RECEIPTNO", "FE-1"}, {"ACTNO", "320.001"}, {"STOCKNO", "DEFTER"}, {"QUANTITY", "5"}})
        .save();
    jobOrders.screenshot("subcontract_job_order");
    EXPECT_THAT(rows("SELECT RECEIPTNO, ACTID, QUANTITY FROM PJOBORDERPROTE"),
                ElementsAre(QString("FE-1|%1|5").arg(firm::Supplier)));
    setSwitch("YESNO_LOTSUZFASONSEVKIRS_102");
    setDocumentType(102, {{"DOCUMENTTYPE", "02FSN"}});
    CardDriver sent = newDocument("actfrmFISPARAMIKTARCLASS_102", "320.001");
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    enterLine(sent, {"MUREKKEP", 5});
    ASSERT_FALSE(sent.save().editing());
    EXPECT_THAT(lotsOfInk(), ElementsAre("M1|11")) << "the ink went out by its lot";

    CardDriver back = newDocument("actfrmFISPARAMIKTARCLASS_202", "320.001");
    enterLine(back, {"DEFTER", 5, 20});
    // The tree that production planning bought the work for.
    DataSet& lines = back.form().get<DataSet>("tmpDetail");
    lines.Edit();
    lines["PPROTREEID"] = Tree;
    lines.Post();
    ASSERT_FALSE(back.save().editing());
    EXPECT_THAT(stockMovementsOf(202), ElementsAre(QString("DEFTER|%1||5|0|100.00").arg(firm::MainDepot),
                                                   QString("KAGIT|%1||1|0|10.00").arg(firm::MainDepot)))
        << "a fifth of a kilo of paper a notebook comes back, carrying a tenth of the notebook's price";
    EXPECT_EQ(onHand("DEFTER"), 55);
    EXPECT_EQ(onHand("KAGIT"), 179);
    EXPECT_EQ(onHand("MUREKKEP"), 11);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

} // namespace
} // namespace kavrel
