#include "production/subcontracting/by_products.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_save.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/screen.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QCalendarWidget>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Shipping : public TradingTest {
protected:
    static CardDriver order(const TradeLines& lines) {
        CardDriver document = openCard("frmOrders", 103);
        document.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
        for (const TradeLine& line : lines)
            enterLine(document, line);
        EXPECT_FALSE(document.save().editing()) << "The order was not saved.";
        return document;
    }

    Screen openPlan() {
        Screen plan = open("TfrmPDeliveryPlan");
        for (const ChoiceItem& item : plan.edit("cmbOrderType").Properties.Items())
            if (item.value.toInt() == firm::typeOf(103))
                plan.fill("cmbOrderType", item.description);
        return plan.click("btnGetir");
    }

    static void showDay(Screen& plan, QDate day) {
        QWidget* host = plan.control("calMonth").existingWidget();
        ASSERT_TRUE(host);
        qobject_cast<QCalendarWidget*>(host)->setSelectedDate(day);
    }

    /// A package of pens made for the order's first line, from a lot that has entered the main warehouse.
    static void packageOfPens(const QString& number, double quantity, int orderId) {
        const int id = 100 + count("PPACKAGE");
        insert("PPACKAGE", {{"COMPANYID", session().CompanyId},
                            {"CPERIODID", session().CPeriodId},
                            {"PPACKAGEID", id},
                            {"PPACKAGENO", number},
                            {"TRANSDATE", QDate::currentDate()},
                            {"ACTID", firm::Customer},
                            {"DEPOTIDENTRY", firm::MainDepot},
                            {"STATUS", 2}});
        insert("PPACKAGEITEM", {{"COMPANYID", session().CompanyId},
                                {"CPERIODID", session().CPeriodId},
                                {"PPACKAGEID", id},
                                {"ITEMNO", 1},
                                {"STOCKID", firm::Pen},
                                {"GRADEID", 0},
                                {"QUANTITY", quantity},
                                {"ORDERSID", orderId},
                                {"ORDERSITEMNO", 1},
                                {"STOCKLOTSID", 0}});
    }

    static QStringList planRows() {
        return rows("SELECT ITEMNO, QUANTITY, DATEPART(HOUR, TRANSDATE) FROM PDELIVERYPLAN WHERE "
                    "CONVERT(DATE, TRANSDATE) = CONVERT(DATE, GETDATE()) ORDER BY TRANSDATE");
    }
};

TEST(ByProducts, ShareTheInputsPriceByTheirCostPercentage) {
    const struct {
        double quantity, price, top, perTop, percent, entered, unitPrice;
    } cases[] = {
        {10, 50, 1, 0.2, 10, 2, 25}, // ten units at 50 give two by-products carrying a tenth of the price
        {10, 50, 2, 0.2, 10, 1, 50}, // per two tops of input
        {10, 50, 0, 0.2, 10, 0, 0},  // a tree without a top quantity gives nothing
        {10, 50, 1, 0, 10, 0, 0},    // nor one without a by-product quantity
    };
    for (const auto& given : cases) {
        const auto entry = production::byProductEntry(given.quantity, given.price, given.price, given.top, given.perTop,
                                                      given.percent);
        EXPECT_DOUBLE_EQ(entry.quantity, given.entered);
        EXPECT_DOUBLE_EQ(entry.price, given.unitPrice);
        EXPECT_DOUBLE_EQ(entry.total(), given.entered * given.unitPrice);
        EXPECT_DOUBLE_EQ(entry.currencyPrice, entry.price);
    }
}

TEST_F(Shipping, OrderLinesArePlannedOnTheCalendarShippedInPackagesAndTakenOverByADispatch) {
    const int orderId = order({{"KALEM", 30}})["RECEIPTID"].AsInteger();

    Screen plan = openPlan();
    EXPECT_THAT(plan.rows("grdOrders", {"STOCKNO", "QUANTITY", "SEVKPLANLANAN"}), ElementsAre("KALEM|30|0"));
    expectMessage("Planlanmamış Sevk Miktarından Fazla Miktar Sevk Edemezsiniz."); // typed, and planned
    expectMessage("Planlanmamış Sevk Miktarından Fazla Miktar Sevk Edemezsiniz.");
    plan.clickCell("grdOrders", 0, "SEVKEDILECEKMIKTAR").type("40\t");
    plan.click("btnPlanla");
    EXPECT_THAT(planRows(), IsEmpty());
    plan.clickCell("grdOrders", 0, "SEVKEDILECEKMIKTAR").type("20\t");
    plan.click("btnPlanla");
    plan.clickCell("grdOrders", 0, "SEC");
    EXPECT_EQ(plan.rows("grdOrders", {"SEVKEDILECEKMIKTAR"}), QStringList{"10"}) << "ticking proposes the rest";
    plan.click("btnPlanla");
    plan.screenshot("delivery_plan");
    EXPECT_THAT(planRows(), ElementsAre("1|20|9", "1|10|10")) << "each plan moves the send time an hour on";
    EXPECT_THAT(plan.rows("grdOrders", {"SEVKPLANLANAN"}), ElementsAre("30"));
    plan.close();

    packageOfPens("P100", 18, orderId);
    packageOfPens("P101", 7, orderId);
    CardDriver delivery = openCard("frmPDelivery", 8091);
    delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    for (const char* number : {"P100", "P101"})
        delivery.focus("edtPaketNo").type(number).press("Enter");
    whenShown("TfrmPDeliveryPlanSec", [](Screen rows) {
        EXPECT_THAT(rows.rows("dbgSecilen", {"PLANMIKTAR", "SEVKKALAN"}), ElementsAre("20,00|20,00", "10,00|10,00"));
        rows.screenshot("delivery_plan_rows");
        rows.click("btnOtomatikKapat");
        EXPECT_THAT(rows.rows("dbgSecilen", {"SEC", "SEVKMIKTAR"}), ElementsAre("Evet|20,00", "Evet|5,00"));
        rows.click("BtnTamam");
    });
    delivery.save();
    const int deliveryId = delivery["PDELIVERYID"].AsInteger();
    EXPECT_THAT(rows("SELECT ITEMNO, ORDERSID, ORDERSITEMNO, QUANTITY FROM PDELIVERYPLANTRANS ORDER BY TRANSITEMNO"),
                ElementsAre(QString("1|%1|1|20").arg(orderId), QString("1|%1|1|5").arg(orderId)));
    EXPECT_THAT(rows("SELECT ITEMNO, ORDERSID, QUANTITY FROM PDELIVERYORDERS"),
                ElementsAre(QString("1|%1|25").arg(orderId)));

    CardDriver dispatch = draft(102, "120.001", {});
    whenShown("TfrmPSevkSecim", [](Screen deliveries) {
        EXPECT_THAT(deliveries.rows("dbgSecilen", {"RECEIPTNO"}), ElementsAre("00000001"));
        EXPECT_THAT(deliveries.rows("grdPackages", {"PPACKAGENO", "QUANTITY"}), ElementsAre("P100|18", "P101|7"));
        deliveries.screenshot("delivery_picker");
        deliveries.clickCell("dbgSecilen", 0, "SEC");
        deliveries.click("BtnTamam");
    });
    whenShown("TfrmOrderMatch", [](Screen window) { window.click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miUretimSevkIslemi");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|25"));
    dispatch.save();
    EXPECT_EQ(onHand("KALEM"), 75);
    EXPECT_THAT(rows("SELECT DELIVERYSTATUS FROM PDELIVERY"), ElementsAre("15075"));
    EXPECT_THAT(rows("SELECT RECEIPTID, ITEMNO, QUANTITY FROM PDELIVERYTRANS"),
                ElementsAre(QString("%1|1|25").arg(deliveryId)));
    expectMessage("Bu Sevkiyat İrsaliyelere Alınmış Silemezsiniz");
    delivery.remove();

    answer(Yes).to("Üretim Sevkiyattan Gelen Satırlar var");
    answer(Yes).to("Kaydı Silmek");
    dispatch.remove();
    EXPECT_THAT(rows("SELECT DELIVERYSTATUS FROM PDELIVERY"), ElementsAre("15076"));
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Shipping, AnInvoiceTakingDeliveriesOverShowsTheLineThatEachOneChangedLast) {
    setDocumentType(101, {{"MERGESAMESTOCKDEL", true}});
    const auto delivery = [](int id, std::vector<std::pair<int, double>> lines) {
        insert("PDELIVERY", {{"COMPANYID", session().CompanyId},
                             {"CPERIODID", session().CPeriodId},
                             {"PDELIVERYID", id},
                             {"PDELIVERYNO", QString("S%1").arg(id)},
                             {"TRANSDATE", QDate::currentDate()},
                             {"ACTID", firm::Customer},
                             {"DEPOTIDEXIT", firm::MainDepot},
                             {"DELIVERYSTATUS", 15076}});
        int itemNo = 0;
        for (const auto& [stock, quantity] : lines)
            insert("PDELIVERYITEM", {{"COMPANYID", session().CompanyId},
                                     {"CPERIODID", session().CPeriodId},
                                     {"PDELIVERYID", id},
                                     {"ITEMNO", ++itemNo},
                                     {"STOCKID", stock},
                                     {"GRADEID", 0},
                                     {"QUANTITY", quantity}});
    };
    delivery(1, {{firm::Pen, 10}, {firm::Notebook, 5}});
    delivery(2, {{firm::Pen, 3}});
    CardDriver invoice = draft(101, "120.001", {});
    whenShown("TfrmPSevkSecim", [](Screen deliveries) {
        deliveries.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC");
        deliveries.click("BtnTamam");
    });
    whenShown("TfrmOrderMatch", [](Screen window) { window.click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miUretimSevkIslemi");
    // A delivery has no prices: its lines take the stocks' sales prices, as if typed.
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE", "TOTAL"}),
                ElementsAre("KALEM|13|10,00|130,00", "DEFTER|5|25,00|125,00"));
    const QString shown = invoice.text("pnlSonIslemInfo");
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("KALEM")) << "the second delivery's pens joined the first line";
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("Miktar: 13"));
    answer(Yes).to("Vazgeç");
    invoice.cancel();
}

// A lot that the warehouse no longer holds is named; under the strictest stock control it stops the take-over, and the
// line that it was filling goes with its links and lots.
TEST_F(Shipping, APackedLotBeyondItsBalanceIsNamedAndUnderStrictControlStopsTheTakeOver) {
    insert("STOCKLOTS", {{"STOCKLOTSID", 7}, {"STOCKID", firm::Pen}, {"LOTNO", "L7"}, {"GRADEID", 0}});
    const auto delivery = [](int id, int stock) {
        insert("PDELIVERY", {{"COMPANYID", session().CompanyId},
                             {"CPERIODID", session().CPeriodId},
                             {"PDELIVERYID", id},
                             {"PDELIVERYNO", QString("S%1").arg(id)},
                             {"TRANSDATE", QDate::currentDate()},
                             {"ACTID", firm::Customer},
                             {"DEPOTIDEXIT", firm::MainDepot},
                             {"DELIVERYSTATUS", 15076}});
        insert("PDELIVERYITEM", {{"COMPANYID", session().CompanyId},
                                 {"CPERIODID", session().CPeriodId},
                                 {"PDELIVERYID", id},
                                 {"ITEMNO", 1},
                                 {"STOCKID", stock},
                                 {"GRADEID", 0},
                                 {"QUANTITY", 4}});
        insert("PDELIVERYPACK", {{"COMPANYID", session().CompanyId},
                                 {"CPERIODID", session().CPeriodId},
                                 {"PDELIVERYID", id},
                                 {"PPACKAGEID", 100 + id},
                                 {"STOCKREF", 1}});
        insert("PPACKAGE", {{"COMPANYID", session().CompanyId},
                            {"CPERIODID", session().CPeriodId},
                            {"PPACKAGEID", 100 + id},
                            {"PPACKAGENO", QString("P%1").arg(id)},
                            {"TRANSDATE", QDate::currentDate()},
                            {"ACTID", firm::Customer},
                            {"DEPOTIDENTRY", firm::MainDepot},
                            {"STATUS", 2}});
        insert("PPACKAGEITEM", {{"COMPANYID", session().CompanyId},
                                {"CPERIODID", session().CPeriodId},
                                {"PPACKAGEID", 100 + id},
                                {"ITEMNO", 1},
                                {"STOCKID", stock},
                                {"GRADEID", 0},
                                {"QUANTITY", 4},
                                {"STOCKLOTSID", stock == firm::Pen ? 7 : 0}});
    };
    delivery(1, firm::Notebook);
    delivery(2, firm::Pen);
    const auto takeOver = [this](CardDriver& document) {
        whenShown("TfrmPSevkSecim", [](Screen deliveries) {
            deliveries.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC");
            deliveries.click("BtnTamam");
        });
        document.chooseFromMenu("DBGDetail", "miUretimSevkIslemi");
    };
    CardDriver dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderMatch", [](Screen window) { window.click("BtnTamam"); });
    expectMessage("KALEM Nolu Stoğun L7 Nolu Lotu 4 Birim - Bakiye'ye düşüyor.");
    takeOver(dispatch);
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|4", "KALEM|4"));
    EXPECT_EQ(dispatch.as<TfrmFISPARAMIKTARCLASS>().tmpStockLots.rowCount(), 1);
    answer(Yes).to("Vazgeç");
    dispatch.cancel();

    setParameter("STOKMIKTARKONTROL_SMK", "921");
    CardDriver strict = draft(102, "120.001", {});
    expectMessage("KALEM Nolu Stoğun L7 Nolu Lotu 4 Birim - Bakiye'ye düşüyor.");
    answer(Yes).to("Bu Satır Üretim Sevkiyatlarından Oluşturulmuş.");
    takeOver(strict);
    EXPECT_THAT(strict.lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|4"));
    auto& document = strict.as<TfrmFISPARAMIKTARCLASS>();
    EXPECT_EQ(document.tmpPDeliveryTrans.rowCount(), 1);
    EXPECT_EQ(document.tmpStockLots.rowCount(), 0);
    strict.save();
    EXPECT_THAT(rows("SELECT PDELIVERYID, DELIVERYSTATUS FROM PDELIVERY ORDER BY 1"),
                ElementsAre("1|15075", "2|15076"));
}

TEST_F(Shipping, PlanningAllPassesOverALineThatAsksForMoreThanIsUnplanned) {
    order({{"KALEM", 30}, {"DEFTER", 10}});
    Screen plan = openPlan();
    expectMessage("Planlanmamış Sevk Miktarından Fazla Miktar Sevk Edemezsiniz."); // typed, and planned
    expectMessage("Planlanmamış Sevk Miktarından Fazla Miktar Sevk Edemezsiniz.");
    plan.clickCell("grdOrders", 0, "SEVKEDILECEKMIKTAR").type("40\t");
    plan.clickCell("grdOrders", 1, "SEVKEDILECEKMIKTAR").type("4\t");
    plan.click("btnTumunuPlanla");
    EXPECT_THAT(planRows(), ElementsAre("2|4|9")) << "the second line is planned all the same";
    EXPECT_THAT(plan.rows("grdOrders", {"STOCKNO", "SEVKPLANLANAN"}), ElementsAre("KALEM|0", "DEFTER|4"));
}

TEST_F(Shipping, AnExitConfirmedPlanRowStaysWhenTheDayIsCleared) {
    order({{"KALEM", 30}});
    Screen plan = openPlan();
    plan.click("btnTumunuPlanla");
    EXPECT_THAT(planRows(), IsEmpty()) << "nothing was to be sent";
    plan.clickCell("grdOrders", 0, "SEVKEDILECEKMIKTAR").type("30\t");
    plan.click("btnTumunuPlanla");
    EXPECT_EQ(planRows().size(), 1);

    Screen exits = open("TfrmPDeliveryPlanClose");
    exits.clickCell("grdPlan", 0, "DRIVER").type("Ali Sürer\t");
    exits.clickCell("grdPlan", 0, "TRANSFERRED");
    exits.screenshot("delivery_plan_close");
    exits.close();
    EXPECT_THAT(rows("SELECT TRANSFERRED, DRIVER FROM PDELIVERYPLAN"), ElementsAre("1|Ali Sürer"));

    showDay(plan, ServerDate().addDays(1));
    showDay(plan, ServerDate());
    expectMessage("Çıkış Yapılmış Bir Planı İptal Edemezsiniz.");
    plan.click("btnTumPlanSil");
    EXPECT_EQ(planRows().size(), 1);
}

TEST_F(Shipping, TheGradeOfAConfiguredLineShowsItsOptionalOperationsWhichPlanIt) {
    const int orderId = order({{"KALEM", 30}, {"DEFTER", 4}})["RECEIPTID"].AsInteger();
    insert("STOCKGRADEDEF", {{"COMPANYID", session().CompanyId}, {"GRADEID", 1}, {"GRADENAME", "Lake"}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERSITEM SET GRADEID = 1 WHERE ITEMNO = 1");
    }
    insert("PPROCONFITEMORD",
           {{"COMPANYID", session().CompanyId}, {"ORDERSID", orderId}, {"ORDERSITEMNO", 1}, {"PPROTREEID", 7}});
    insert("PPROTREEOPENTOP", {{"COMPANYID", session().CompanyId}, {"PPROTREEID", 7}, {"STOCKID", firm::Pen}});
    insert("PPROTREEOPEN", {{"COMPANYID", session().CompanyId},
                            {"PPROTREEID", 7},
                            {"ITEMID", 1},
                            {"STOCKID", firm::Pen},
                            {"PPROCESSID", 4},
                            {"PPROCONFOPSPROID", 9}});
    insert("PPROCESS",
           {{"COMPANYID", session().CompanyId}, {"PPROCESSID", 4}, {"PPROCESSNO", "BOYA"}, {"PPROCESSNAME", "Boyama"}});
    insert("PPROCONFOPSPRO", {{"COMPANYID", session().CompanyId},
                              {"PPROCONFOPSPROID", 9},
                              {"PPROCONFOPSPRONO", "OP9"},
                              {"PPROCONFOPSPRONAME", "Cila"}});
    insert("PPROCONFOPSPROST", {{"COMPANYID", session().CompanyId},
                                {"PPROCONFOPSPROID", 9},
                                {"ITEMNO", 1},
                                {"STOCKID", firm::Paper},
                                {"GRADEID", 0},
                                {"QUANTITY", 0.5}});

    Screen plan = openPlan();
    GridView& lines = plan.grid("grdOrders");
    const auto popups = [&] {
        std::vector<Form*> shown;
        for (Form* form : plan.form().all<Form>())
            if (form->Showing() && form->Caption() == "Stok Detay Görünümü")
                shown.push_back(form);
        return shown;
    };
    lines.OnCellHover(lines.column("GRADENAME"), 1, QPoint(40, 40));
    EXPECT_THAT(popups(), IsEmpty()) << "the notebooks have no grade";
    lines.OnCellHover(lines.column("GRADENAME"), 0, QPoint(40, 40));
    ASSERT_EQ(popups().size(), 1);
    ASSERT_TRUE(popups().front()->existingWidget());
    EXPECT_TRUE(popups().front()->existingWidget()->window()->windowFlags().testFlag(Qt::FramelessWindowHint))
        << "the popup beside the pointer has no border";
    Screen operations(*popups().front());
    EXPECT_THAT(operations.rows("grdOperations", {"PPROCONFOPSPRONO", "PPROCONFOPSPRONAME"}), ElementsAre("OP9|Cila"));
    EXPECT_THAT(operations.rows("grdStocks", {"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|0,5"));
    operations.screenshot("delivery_plan_operations");
    operations.click("btnAktar");
    EXPECT_THAT(popups(), IsEmpty());
    EXPECT_THAT(planRows(), ElementsAre("1|30|9")) << "the line is ticked and planned whole";
}

TEST_F(Shipping, ASubcontractingDispatchNeedsLotsAndAPurchaseBringsTheTreesByProducts) {
    setSwitch("YESNO_LOTSUZFASONSEVKIRS_102");
    setDocumentType(102, {{"DOCUMENTTYPE", "02SUB"}});
    CardDriver sent = draft(102, "120.001", {{"KALEM", 2}});
    sent.screenshot("subcontracting_dispatch_without_lots");
    expectMessage("Kurşun Kalem Stoğu için Lot Seçiniz.");
    sent.save();
    EXPECT_EQ(count("DELIVERY", "TRANSTYPE = 102"), 0);
    // Nor is it saved by code: an import's dispatch whose last line names no lot.
    insert("STOCKLOTS", {{"STOCKLOTSID", 901}, {"STOCKID", firm::Pen}, {"LOTNO", "L-9"}});
    DocumentDraft byCode = drafts::draftOf(102, firm::Customer, {{firm::Pen, 1, 10}, {firm::Notebook, 1, 5}});
    byCode.origin = DraftOrigin::Import;
    byCode.lots = {{{"ROOTRECEIPTITEMNO", 1}, {"STOCKLOTSID", 901}, {"QUANTITY", 1}, {"ENTRYEXIT", 2}}};
    try {
        saveDocument(byCode);
        ADD_FAILURE() << "saved";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(),
                  db().scalar("SELECT STOCKNAME FROM STOCK WHERE STOCKID = :ID", firm::Notebook).toString() +
                      " Stoğu için Lot Seçiniz.");
    }
    EXPECT_EQ(count("DELIVERY") + count("STOCKLOTSTRANS"), 0);

    setDocumentType(102, {{"DOCUMENTTYPE", "03SUB"}});
    sent.save();
    EXPECT_EQ(count("DELIVERY", "TRANSTYPE = 102"), 1) << "another type needs no lots";

    insert("PPROTREEOPENTOP", {{"COMPANYID", session().CompanyId},
                               {"PPROTREEID", 5},
                               {"STOCKID", firm::Paper},
                               {"QUANTITY", 1},
                               {"DEPOTID", firm::MainDepot}});
    insert("PPROTREEOPEN", {{"COMPANYID", session().CompanyId},
                            {"PPROTREEID", 5},
                            {"ITEMID", 1},
                            {"STOCKID", firm::Paper},
                            {"PURCMATINPUT", true}});
    insert("PPROTREEOPENOPROD", {{"COMPANYID", session().CompanyId},
                                 {"PPROTREEID", 5},
                                 {"ITEMID", 1},
                                 {"STOCKID", firm::Notebook},
                                 {"GRADEID", 0},
                                 {"QUANTITY", 0.2},
                                 {"COSPERCENT", 10},
                                 {"DEPOTID", firm::BranchDepot}});
    CardDriver bought = draft(202, "320.001", {{"KAGIT", 10, 50}});
    auto& lines = bought.form().get<DataSet>("tmpDetail");
    lines.Edit();
    lines["PPROTREEID"] = 5;
    lines.Post();
    bought.save();
    EXPECT_THAT(rows("SELECT S.STOCKNO, T.DEPOTID, T.QENTRY, T.PRICE, T.TOTAL FROM STOCKTRANS T JOIN STOCK S ON "
                     "S.STOCKID = T.STOCKID WHERE T.ROOT = 202 ORDER BY S.STOCKNO"),
                ElementsAre(QString("DEFTER|%1|2|25|50.00").arg(firm::BranchDepot),
                            QString("KAGIT|%1|10|50|500.00").arg(firm::MainDepot)));
    bought.change().save();
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 2) << "a second save replaces the by-products";
    EXPECT_EQ(onHand("KAGIT"), 210);
}

} // namespace
} // namespace kavrel
