#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "documents/saving/document_withdraw.h"
#include "forms/slips/slip_form.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/link.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/screen.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/books/stored_document.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/calendar_entries.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QLabel>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class Orders : public TradingTest {
protected:
    static CardDriver openOrders(int root) { return openCard("frmOrders", root); }

    /// A saved order of these lines, due for delivery tomorrow.
    static CardDriver order(int root, const QString& account, const TradeLines& lines) {
        CardDriver document = openOrders(root);
        document.add().enter({{"ACTNO", account}, {"DELIVERYDATE", tomorrow()}});
        for (const TradeLine& line : lines)
            enterLine(document, line);
        EXPECT_FALSE(document.save().editing()) << "The order was not saved.";
        return document;
    }

    static QString tomorrow() { return ServerDate().addDays(1).toString("dd.MM.yyyy"); }
};

TEST_F(Orders, AnOrderIsEnteredWithItsDeliveryDateAndPostsNothing) {
    insert("ACTCONTACTS", {{"ACTID", firm::Customer}, {"ACTCONTACTID", 5}, {"NAME", "Ayşe"}, {"SURNAME", "Kara"}});
    insert("ACTCONTACTS", {{"ACTID", firm::Supplier}, {"ACTCONTACTID", 6}, {"NAME", "Cem"}, {"SURNAME", "Ak"}});
    auto sale = openOrders(103);
    sale.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}, {"cbActContact", "Ayşe Kara"}});
    enterLine(sale, {"KALEM", 10});
    enterLine(sale, {"DEFTER", 4, 25});
    EXPECT_FALSE(sale.save().editing());
    EXPECT_THAT(rows("SELECT ACTCONTACTID FROM ORDERS"), ElementsAre("5")) << "a contact of the order's account";
    EXPECT_THAT(rows("SELECT FORMID, TRANS FROM LOGFILE"), ElementsAre("103|Ekle")) << "logged under its screen";
    sale.screenshot("sales_order");
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY", "DQUANTITY", "REMQUANTITY", "STATUS"}),
                ElementsAre("KALEM|10|0|10|Aktif", "DEFTER|4|0|4|Aktif"));
    EXPECT_EQ(count("ORDERSITEM", "STATUS = 2 AND DELIVERYDATE IS NOT NULL"), 2);
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(balanceOf("120.001"), 0);
    sale.toList().screenshot("sales_order_list");
}

TEST_F(Orders, OneTypedWhileTheServerWentAwayIsStoredOnceItIsBack) {
    const auto serverEndsTheConnection = [&] {
        sql::Link(sql::withDatabase(address(), "postgres"))
            .write("SELECT pg_terminate_backend($1)", {qint64(db().processId())});
        expectLogged("connection");
        expectMessage("Veritabanı sunucu bağlantısı kayboldu; işleminiz kaydedilmedi.");
    };
    const auto saveAfterReconnecting = [&](CardDriver& sale) {
        sale.save();
        ASSERT_TRUE(sale.editing());
        timCheckConnectionTimer();
        ASSERT_TRUE(db().isOpen());
        sale.save();
        EXPECT_FALSE(sale.editing());
    };
    auto sale = openOrders(103);
    sale.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}});
    enterLine(sale, {"KALEM", 10});
    enterLine(sale, {"DEFTER", 4, 25});
    serverEndsTheConnection();
    saveAfterReconnecting(sale);
    EXPECT_THAT(rows("SELECT S.STOCKNO, I.QUANTITY FROM ORDERSITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID "
                     "ORDER BY I.QUANTITY DESC"),
                ElementsAre("KALEM|10", "DEFTER|4"));

    // A change: the stored lines give way to the typed ones, once.
    sale.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    serverEndsTheConnection();
    saveAfterReconnecting(sale);
    EXPECT_THAT(rows("SELECT S.STOCKNO, I.QUANTITY FROM ORDERSITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID "
                     "ORDER BY I.QUANTITY DESC"),
                ElementsAre("KALEM|6", "DEFTER|4"));
    EXPECT_EQ(count("ORDERS"), 1);
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|6", "DEFTER|4"));
}

TEST_F(Orders, EachLineOfASalesOrderWaitsInTheCalendarOnItsDeliveryDateAndALineTakenOffLeavesIt) {
    CalendarEntries calendar([](const DocumentCalendar::Entry& entry) { return entry.date.toString("dd.MM.yyyy"); });
    setSwitch("YESNO_SCHEDULERENABLED");
    auto sale = order(103, "120.001", {{"KALEM", 2}, {"DEFTER", 1}});
    EXPECT_THAT(calendar.entries, ElementsAre("103|1|" + tomorrow(), "103|2|" + tomorrow()));

    calendar.entries.clear();
    answer(Yes).to("silinsin");
    sale.change().clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
    EXPECT_FALSE(sale.save().editing());
    EXPECT_THAT(calendar.entries, ElementsAre("- 103|2", "103|1|" + tomorrow()));
}

TEST_F(Orders, ASalesOrderReservesTheLotsOfItsLineAndAChangeKeepsThemOnce) {
    insert("STOCK", {{"STOCKID", 44},
                     {"STOCKNO", "TONER"},
                     {"STOCKNAME", "Toner"},
                     {"STATUS", 2},
                     {"UNITID", 1},
                     {"FOLLOWSTOCK", true},
                     {"FOLLOWLOT", true},
                     {"VATSALES", 0},
                     {"SHELFLIFE", 0}});
    setCounter("STOCKLOTNO", "L007");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    issue(302, "", {{"TONER", 10}});
    ASSERT_THAT(rows("SELECT LOTNO FROM STOCKLOTS"), ElementsAre("L008"));

    CardDriver sale = openOrders(103);
    sale.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}});
    enterLine(sale, {"TONER", 4, 10});
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    sale.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miLotlar");
    enterLine(sale, {"KALEM", 2});
    EXPECT_FALSE(sale.save().editing());
    const QString lots = "SELECT ROOT, ENTRYEXIT, QUANTITY FROM STOCKLOTSTRANS WHERE ROOT = 103";
    EXPECT_THAT(rows(lots), ElementsAre("103|2|4"));

    sale.change().clickCell("DBGDetail", 1, "QUANTITY").type("3\t");
    EXPECT_FALSE(sale.save().editing());
    EXPECT_THAT(rows(lots), ElementsAre("103|2|4")) << "the stored lots are taken back before they are written again";
    EXPECT_THAT(rows("SELECT TABLENAME, ACTION, ITEMNO FROM LOGS WHERE TAG = 103 ORDER BY IDY"),
                ElementsAre("VE_ORDERSITEM|Insert|1", "VE_ORDERSITEM|Insert|2", "STOCKLOTSTRANS|Insert|",
                            "VE_ORDERS|Insert|", "VE_ORDERSITEM|Delete|2", "VE_ORDERSITEM|Delete|1",
                            "VE_ORDERSITEM|Insert|1", "VE_ORDERSITEM|Insert|2", "STOCKLOTSTRANS|Insert|",
                            "VE_ORDERS|Update|"))
        << "the change log under the order's screen, as it was changed";
    EXPECT_EQ(count("ORDERS", "ACCCHECK IS NULL"), 1) << "an order gets no voucher, and has no voucher mark";
}

TEST_F(Orders, ASubcontractingPurchaseOrderWhoseLotsFallShortOfALineIsMarkedLotsDiffer) {
    insert("STOCK", {{"STOCKID", 44},
                     {"STOCKNO", "TONER"},
                     {"STOCKNAME", "Toner"},
                     {"STATUS", 2},
                     {"UNITID", 1},
                     {"FOLLOWSTOCK", true},
                     {"FOLLOWLOT", true},
                     {"VATSALES", 0},
                     {"SHELFLIFE", 0}});
    insert("DOCUMENTTYPE", {{"ROOT", 203}, {"DOCUMENTTYPEID", 7}, {"DOCUMENTTYPE", "FASON"}, {"CUTINGTYPE", true}});
    // Our lot of 10 waits at the subcontractor's, with its number there.
    setParameter("DEPOTID_FASON_IMALAT", QString::number(firm::MainDepot));
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    issue(302, "320.001", {{"TONER", 10}});
    db().execute("UPDATE STOCKLOTS SET OPPLOTNO = 'K1'");

    CardDriver purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"RECEIPTTYPE", "FASON"}, {"DELIVERYDATE", tomorrow()}});
    enterLine(purchase, {"TONER", 4, 6});
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    purchase.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miLotlar");
    EXPECT_FALSE(purchase.save().editing());
    const QString marks = "SELECT I.QUANTITY, L.QUANTITY, I.GLBALERTID, O.GLBALERTID FROM ORDERSITEM I "
                          "JOIN ORDERS O ON O.RECEIPTID = I.RECEIPTID "
                          "JOIN STOCKLOTSTRANS L ON L.ROOT = 203 AND L.ROOTID = I.RECEIPTID";
    EXPECT_THAT(rows(marks), ElementsAre("4|4|0|0"));

    // The line grows past the lots that it sends out.
    purchase.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    EXPECT_FALSE(purchase.save().editing());
    EXPECT_THAT(rows(marks), ElementsAre("6|4|1|1")) << "lots differ, on the line and on its order";
}

TEST_F(Orders, ANewOrderIsRefusedWithoutAFutureDeliveryDateOrWithAPlanThatDoesNotAddUp) {
    auto purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", ServerDate().addDays(-1).toString("dd.MM.yyyy")}});
    enterLine(purchase, {"KALEM", 10, 6});
    expectMessage("Teslim tarihi bugünden önceki tarih olamaz.");
    EXPECT_TRUE(purchase.save().editing());

    answer(No).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    purchase.enter({{"DELIVERYDATE", tomorrow()}});
    purchase.addRow("dbgDCPlanOrders", {{"TRANSDATE", tomorrow()}, {"TOTAL", "10"}});
    expectMessage("Ödeme/Tahsilat Planı Toplamı ile Fiş Toplamına Eşit Değil.");
    EXPECT_TRUE(purchase.save().editing());
    purchase.clickCell("dbgDCPlanOrders", 0, "TOTAL").type("72\t");
    EXPECT_FALSE(purchase.save().editing());
    EXPECT_EQ(count("DCPLANORDERS", "ROOT = 203 AND TOTAL = 72 AND ITEMNO = 1"), 1);
}

/// The delivery date follows a new date of the order, lines too when the user wants, but not a change of account.
TEST_F(Orders, TheDeliveryDateFollowsTheOrdersDateAndStaysWhenTheAccountChanges) {
    // An earlier day of the period where there is one: on its first day, that day.
    const QString delivery = ServerDate().addDays(10).toString("dd.MM.yyyy");
    const QString earlier = std::max(ServerDate().addDays(-1), session().glbPeriodStart.date()).toString("dd.MM.yyyy");
    auto sale = openOrders(103);
    sale.add().enter({{"DELIVERYDATE", delivery}, {"ACTNO", "120.001"}});
    enterLine(sale, {"KALEM", 10});
    sale.enter({{"ACTNO", "120.002"}});
    EXPECT_FALSE(sale.save().editing());
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(10), DELIVERYDATE, 104) FROM ORDERS"), ElementsAre(delivery));

    answer(Yes).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    sale.change().enter({{"TRANSDATE", earlier}});
    EXPECT_FALSE(sale.save().editing()) << "only a new order must be delivered from today on";
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(10), DELIVERYDATE, 104) FROM ORDERSITEM"), ElementsAre(earlier));
}

/// A purchase order or its lines may be rejected; a line's reason joins the special codes as the line holds it.
TEST_F(Orders, APurchaseOrderIsRejectedWithAReasonAndItsLinesReasonsBecomeSpecialCodes) {
    auto purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    enterLine(purchase, {"KALEM", 10, 6});
    enterLine(purchase, {"DEFTER", 2, 6});
    answerInput("Red Sebebi", QString("Tedarikçi geç teslim ediyor, fiyatı da yüksek"));
    purchase.clickCell("DBGDetail", 0, "STATUS").type("Red\t");
    answerInput("Red Sebebi", QString("Tedarikçi geç teslim ediyor"));
    purchase.clickCell("DBGDetail", 1, "STATUS").type("Red\t");
    EXPECT_FALSE(purchase.save().editing());
    EXPECT_THAT(rows("SELECT ROOT, ITEMNO, CODE FROM GLBSPECDEF WHERE ROOTFIELD = 'REFUSECAUSE'"),
                ElementsAre("ORDERSITEM|1|Tedarikçi geç teslim"))
        << "cut to the line's length, and once";
    EXPECT_THAT(rows("SELECT STATUS, REFUSECAUSE FROM ORDERSITEM ORDER BY ITEMNO"),
                ElementsAre("15111|Tedarikçi geç teslim", "15111|Tedarikçi geç teslim"));

    purchase.change();
    answerInput("Red Gerekçe", QString("Bütçe yok"));
    answer(No).to("Satırlardaki Siparişler Kapatılsın mı?");
    purchase.enter({{"STATUS", "Red"}});
    EXPECT_FALSE(purchase.save().editing());
    EXPECT_THAT(rows("SELECT STATUS, REJECTREASON FROM ORDERS"), ElementsAre("15111|Bütçe yok"));
    EXPECT_THAT(purchase.toList().listed({"STATUS"}), ElementsAre("Red"));
}

/// An order's barcode is its number, a hyphen and the number of its line; anything else ticks nothing.
TEST_F(Orders, AnOrderLinesBarcodeTicksItInThePicker) {
    order(103, "120.001", {{"KALEM", 10}, {"DEFTER", 4}, {"KAGIT", 2}});
    const QString number = db().scalar("SELECT RECEIPTNO FROM ORDERS").toString();
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [&](Screen picker) {
        for (const QString& scanned : {number + "-x", number, number + "-3"})
            picker.focus("edBarkod").type(scanned + "\n");
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "SEC", "SQUANTITY"}),
                    ElementsAre("KALEM|Hayır|", "DEFTER|Hayır|", "KAGIT|Evet|2"));
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KAGIT|2"));
    answer(Yes).to("Vazgeçmek");
    dispatch.cancel();
}

// The row of a new line names the take-overs' keys; they work from wherever that row is in sight.
TEST_F(Orders, ATakeOversKeyWorksFromTheHeaderAndOnceALineExists) {
    order(103, "120.001", {{"KALEM", 10}});
    auto dispatch = draft(102, "120.001", {});
    EXPECT_TRUE(dispatch.grid("DBGDetail").NewItemRowText().contains("Sipariş Seç [Ctrl+Alt+7]"));
    int picked = 0;
    whenShown("TfrmOrderSelection", [&](Screen picker) {
        ++picked;
        picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam");
    });
    dispatch.focus("ACTNO").press("Ctrl+Alt+7");
    EXPECT_EQ(picked, 1) << "from the header, before the lines were entered";
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|10"));
    dispatch.save();

    auto invoice = draft(101, "120.001", {{"DEFTER", 1}});
    EXPECT_TRUE(invoice.grid("DBGDetail").NewItemRowText().contains("İrsaliye Seç [Ctrl+Alt+6]"));
    EXPECT_TRUE(invoice.grid("DBGDetail").NewItemRow()) << "the hint stays once a line exists";
    whenShown("TfrmDeliverySelect", [&](Screen picker) {
        ++picked;
        picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam");
    });
    invoice.focus("ACTNO").press("Ctrl+Alt+6");
    EXPECT_EQ(picked, 2);
    invoice.screenshot("dispatch_taken_over_by_key");
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|1", "KALEM|10"));
    answer(Yes).to("Vazgeçmek");
    invoice.cancel();
}

TEST_F(Orders, ADispatchDeliversPartOfAnOrderThroughThePicker) {
    const auto delivered = [] { return rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY ITEMNO"); };
    order(103, "120.001", {{"KALEM", 10}, {"DEFTER", 4, 25}});
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "QUANTITY", "QREM"}),
                    ElementsAre("KALEM|10|10", "DEFTER|4|4"));
        picker.clickCell("dbgSecilen", 1, "SEC").clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t");
        picker.screenshot("order_picker");
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("DEFTER|4|25,00", "KALEM|6|10,00"))
        << "in the order of ticking";
    dispatch.save();
    EXPECT_THAT(delivered(), ElementsAre("6|2", "4|3"));
    EXPECT_EQ(onHand("KALEM"), 94);
    const auto inBoxes = [] {
        return rows("SELECT T.QUANTITY2, I.QUANTITY2 FROM ORDERSTRANS T JOIN DELIVERYITEM I ON I.RECEIPTID = T.ROOTID "
                    "AND I.ITEMNO = T.ROOTRECEIPTITEMNO WHERE T.ITEMNO = 1");
    };
    EXPECT_THAT(inBoxes(), ElementsAre("0.6|0.6")) << "the link holds the quantity in the second unit too";

    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "DQUANTITY", "SQUANTITY", "SEC"}),
                    ElementsAre("KALEM|0|6|Evet", "DEFTER|0|4|Evet"))
            << "what the dispatch took is open again for it";
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("8\t").click("BtnTamam");
    });
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparis");
    dispatch.save();
    EXPECT_THAT(delivered(), ElementsAre("8|2", "4|3"));
    EXPECT_THAT(inBoxes(), ElementsAre("0.8|0.8"));
    EXPECT_EQ(onHand("KALEM"), 92);

    answer(Yes).to("Siparişlerden");
    answer(Yes).to("Kaydı Silmek");
    dispatch.remove();
    EXPECT_THAT(delivered(), ElementsAre("0|2", "0|2"));
    EXPECT_EQ(onHand("KALEM"), 100);
}

TEST_F(Orders, ThePickerOffersTheOtherPartysNumberAndTheSecondUnitsOfTheLine) {
    db().execute("UPDATE STOCK SET CUSTOMERSTOCKNO = 'M-KLM' WHERE STOCKNO = 'KALEM'");
    order(103, "120.001", {{"KALEM", 10}});
    auto first = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t");
        picker.click("BtnTamam");
    });
    first.chooseFromMenu("DBGDetail", "miSiparis");
    first.save();

    auto second = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        GridView& list = picker.grid("dbgSecilen");
        const std::pair<const char*, const char*> offered[] = {
            {"OPPSTOCKNO", "Karşı Stok No"},      {"QUANTITY2", "Miktar 2"},       {"DQUANTITY2", "Karşılanan Miktar2"},
            {"DQUANTITY3", "Karşılanan Miktar3"}, {"QREM2", "Kalan Miktar2"},      {"KARTTIPI", "Kart Tipi"},
            {"STOKBAKIYE", "Stok Bakiyesi"},      {"INSERTUSERNAME", "Kayıt Eden"}};
        for (const auto& [field, caption] : offered) {
            const GridColumn* column = list.findColumn(field);
            ASSERT_NE(column, nullptr) << field;
            EXPECT_EQ(column->caption(), caption);
            EXPECT_FALSE(column->Visible()) << field << " is shown only when the user asks for it";
            EXPECT_FALSE(column->Hidden()) << field << " is offered to the user";
        }
        EXPECT_THAT(picker.rows("dbgSecilen", {"OPPSTOCKNO", "QUANTITY2", "DQUANTITY2", "QREM2", "KARTTIPI"}),
                    ElementsAre("M-KLM|1|0,6|0,4|Stok"));
        for (const char* field : {"OPPSTOCKNO", "QUANTITY2", "DQUANTITY2", "QREM2"})
            list.findColumn(field)->Visible = true;
        picker.screenshot("order_picker_second_units");
        picker.click("BtnVazgec");
    });
    second.chooseFromMenu("DBGDetail", "miSiparis");
}

TEST_F(Orders, ATakeOverWhoseLinkPointsAtNoLineDropsTheLinkAndStops) {
    order(103, "120.001", {{"KALEM", 10}});
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    DataSet& links = dispatch.form().get<DataSet>("tmpOrdersTrans");
    links.Edit();
    links["ROOTRECEIPTITEMNO"] = 99; // its line is gone
    links.Post();
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.click("BtnTamam"); });
    expectMessage("Sipariş Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız");
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_TRUE(links.IsEmpty()) << "no order counts as delivered by a line that is not there";
}

TEST_F(Orders, ALineTakenOverByHandUnitsKeepsItsSecondQuantityInStepWithWhatItTakes) {
    // The order's second quantity is typed by hand (a weight, say), so the line does not convert it.
    order(103, "120.001", {{"KALEM", 10}, {"KALEM", 4}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERSITEM SET NOTCONVERTUNIT = 1, QUANTITY2 = QUANTITY / 2");
    }
    setDocumentType(102, {{"MERGESAMESTOCKORD", true}});
    auto dispatch = draft(102, "120.001", {});
    const auto secondQuantities = [&] { return dispatch.lines({"QUANTITY", "QUANTITY2"}); };
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(secondQuantities(), ElementsAre("10|1")) << "a new line holds what it took in each unit";

    whenShown("TfrmOrderSelection", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("3\t").clickCell("dbgSecilen", 1, "SEC").click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(secondQuantities(), ElementsAre("7|0,7"))
        << "a changed take and a joined line follow in the second unit";

    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 1, "SEC").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(secondQuantities(), ElementsAre("3|0,3")) << "an unticked line gives back its second quantity";
}

TEST_F(Orders, AReceiptsOrderLinkNamesTheRequestThatTheOrderCameFrom) {
    const int orderId = order(203, "320.001", {{"KALEM", 10, 6}})["RECEIPTID"].AsInteger();
    insert("PURCHTRANS", {{"RECEIPTID", 90},
                          {"ITEMNO", 1},
                          {"TRANSITEMNO", 1},
                          {"ROOT", 203},
                          {"ROOTID", orderId},
                          {"ROOTRECEIPTITEMNO", 1},
                          {"QUANTITY", 10},
                          {"TOPROOT", 322},
                          {"TOPROOTID", 5},
                          {"TOPROOTITEMNO", 2}}); // the order's line came from an offer made for request 5
    auto receipt = draft(202, "320.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    receipt.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_FALSE(receipt.save().editing());
    EXPECT_THAT(rows("SELECT TOPROOT, TOPROOTID, TOPROOTITEMNO FROM ORDERSTRANS"), ElementsAre("322|5|2"));
}

TEST_F(Orders, AnInvoiceTakesTheDispatchOfAnOrderWhichClosesAndTheOrderStaysAsDelivered) {
    order(103, "120.001", {{"KALEM", 10}});
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    dispatch.save();
    insert("NOTES", {{"NOTESID", 41}, {"NOTES", "Kapıda teslim"}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE DELIVERY SET NOTEID = 41");
    }

    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO", "TOTAL", "DELIVERYNOTES"}),
                    ElementsAre("102-00001|72,00|Kapıda teslim"));
        QStringList captions;
        for (const char* name : {"DELIVERYNOTES", "VEHICLEID", "CURRDATE", "CURREXC", "DISCOUNT2", "PROJECTNAME"})
            captions << picker.grid("dbgSecilen").column(name).caption();
        EXPECT_THAT(captions, ElementsAre("Not", "Araç Ref.", "Döviz Tarihi", "Döviz Kuru", "İnd.%2", "Proje Adı"));
        picker.clickCell("dbgSecilen", 0, "SEC").screenshot("dispatch_picker");
        picker.click("BtnTamam");
    });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "QUANTITY", "PRICE", "TOTAL"}), ElementsAre("KALEM|6|10,00|60,00"));
    EXPECT_EQ(count("DELIVERY", "STATUS = 3"), 1) << "the dispatch is invoiced";
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("6|2"));
    EXPECT_EQ(onHand("KALEM"), 94) << "the dispatch moved the goods, the invoice does not again";
    EXPECT_EQ(balanceOf("120.001"), 72);
}

/// A line that the dispatch gave without a price is priced on the invoice, and stays in the dispatch's warehouse.
TEST_F(Orders, AnUnpricedDispatchLineIsPricedOnTheInvoiceInItsOwnWarehouse) {
    auto receipt = draft(202, "320.001", {});
    receipt["DEPOTID"] = firm::BranchDepot;
    enterLine(receipt, {"KALEM", 5, 8});
    receipt.save();
    auto dispatch = draft(102, "120.001", {});
    dispatch["DEPOTID"] = firm::BranchDepot;
    enterLine(dispatch, {"KALEM", 2, 0});
    dispatch.save();
    ASSERT_THAT(
        rows(
            "SELECT DEPOTID, PRICE FROM DELIVERYITEM WHERE RECEIPTID IN (SELECT RECEIPTID FROM DELIVERY WHERE TRANSTYPE = 102)"),
        ElementsAre(QString("%1|0").arg(firm::BranchDepot)));

    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "PRICE"}), ElementsAre("KALEM|10,00"));
    EXPECT_THAT(rows("SELECT DEPOTID FROM INVOICEITEM"), ElementsAre(QString::number(firm::BranchDepot)));
}

/// Deleting one line of an invoice made of a dispatch unlinks that line alone.
TEST_F(Orders, ALineDeletedFromAnInvoiceLeavesTheOtherLinesOfItsDispatchLinked) {
    issue(102, "120.001", {{"KALEM", 2}, {"DEFTER", 1}});
    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    answer(Yes).to("Satır silinsin mi?");
    answer(Yes).to("Eminmisiniz");
    invoice.clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|2"));
    EXPECT_THAT(rows("SELECT ITEMNO, ROOTRECEIPTITEMNO FROM DELIVERYTRANS WHERE ROOT = 101"), ElementsAre("1|1"));
    EXPECT_EQ(count("DELIVERY", "STATUS = 3"), 1);
}

/// Two dispatches of one stock at different prices become two invoice lines, and their fixed discounts add up.
TEST_F(Orders, InvoicingDispatchesTogetherMergesOnlyLinesOfEqualTermsAndAddsTheirDiscounts) {
    setDocumentType(101, {{"MERGESAMESTOCKDEL", true}});
    issue(102, "120.001", {{"KALEM", 2, 10}, {"DEFTER", 1, 25}}, {{"DISCOUNTTOTAL1", "1"}});
    issue(102, "120.001", {{"KALEM", 3, 12}, {"DEFTER", 2, 25}}, {{"DISCOUNTTOTAL1", "2"}});
    auto dispatches = openDocuments(102);
    dispatches.toList()
        .clickCell("dbgSorgula", 0, "RECEIPTNO")
        .clickCell("dbgSorgula", 1, "RECEIPTNO", Qt::ControlModifier);
    whenShown("TfrmFaturalar", [](Screen screen) {
        CardDriver invoice(screen);
        EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE"}),
                    ElementsAre("KALEM|2|10,00", "DEFTER|3|25,00", "KALEM|3|12,00"));
        EXPECT_EQ(invoice.text("DISCOUNTTOTAL1"), "3,00");
        invoice.screenshot("invoicing_dispatches");
        invoice.save().close();
    });
    dispatches.chooseFromMenu("dbgSorgula", "miFaturalastir");
    EXPECT_EQ(count("DELIVERY", "STATUS = 3"), 2);
    EXPECT_EQ(count("DELIVERYTRANS", "ROOT = 101"), 4);
}

/// A purchase offer of a supplier is taken into an order, which closes it, and an offer that orders came from stays.
TEST_F(Orders, AnOrderTakesTheLinesOfAnOfferWhichThenCannotBeDeleted) {
    auto offer = openCard("frmTeklifler", 213);
    offer.add().enter({{"ACTNO", "320.001"}});
    for (const char* payment : {"EDTPAYMENTTYPE", "EDTODEME", "EDTKASA", "EDTBANKA", "EDTBANKATUTAR"})
        EXPECT_FALSE(offer.control(payment).Visible()) << payment << ": an offer is paid by nothing";
    enterLine(offer, {"KALEM", 20, 5.5});
    offer.save().screenshot("purchase_offer");
    EXPECT_EQ(count("PURCHOFFERITEM", "STATUS = 2"), 1);

    auto purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    whenShown("TfrmTeklifSelect", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO", "CARDNO", "QREM"}), ElementsAre("213-00001|KALEM|20"));
        picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam");
    });
    purchase.chooseFromMenu("DBGDetail", "miTeklif");
    EXPECT_THAT(purchase.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KALEM|20|5,50"));
    purchase.save();
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM PURCHOFFERITEM"), ElementsAre("20|3"));

    expectMessage("Bu Teklif ile ilgili sipariş oluşturulmuş Silemezsiniz.");
    offer.remove();
    EXPECT_EQ(count("PURCHOFFER", "1 = 1"), 1);
}

/// Lines that come from an order or that are invoiced from a dispatch offer the price of the account's stock contract.
TEST_F(Orders, ALineTakenOverOffersThePriceOfTheAccountsStockContract) {
    issue(102, "120.001", {{"KALEM", 3, 10}});
    order(103, "120.001", {{"KALEM", 10, 10}});
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", firm::Pen},
                            {"GRADEID", 0},
                            {"PRICE", 8},
                            {"CONTSTARTDATE", ServerDate().addDays(-1)},
                            {"CONTFINISHDATE", ServerDate().addDays(1)}});
    const QString question = "Sözleşme Fiyatı ile Satırdaki Fiyat Farklı";

    auto dispatches = openDocuments(102);
    dispatches.toList().clickCell("dbgSorgula", 0, "RECEIPTNO");
    answer(Yes).to(question);
    whenShown("TfrmFaturalar", [](Screen screen) {
        CardDriver invoice(screen);
        EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KALEM|3|8,00")) << "invoiced";
        invoice.save().close();
    });
    dispatches.chooseFromMenu("dbgSorgula", "miFaturalastir");
    dispatches.close();

    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    answer(Yes).to(question);
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "PRICE", "CURRPRICE"}), ElementsAre("KALEM|10|8,00|8,00"))
        << "taken from the order";
    EXPECT_FALSE(dispatch.save().editing());
}

TEST_F(Orders, ADispatchPickedIntoAnInvoiceIsAskedAboutTheContractsPrice) {
    issue(102, "120.001", {{"KALEM", 3, 10}});
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", firm::Pen},
                            {"GRADEID", 0},
                            {"PRICE", 8},
                            {"CONTSTARTDATE", ServerDate().addDays(-1)},
                            {"CONTFINISHDATE", ServerDate().addDays(1)}});
    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    answer(Yes).to("Sözleşme Fiyatı ile Satırdaki Fiyat Farklı");
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE", "CURRPRICE"}), ElementsAre("KALEM|3|8,00|8,00"));
}

TEST_F(Orders, AnInvoiceTakesTheTermsOfItsOneOfferAndItsShareOfTheOffersFixedDiscount) {
    setDocumentType(101, {{"MERGESAMESTOCKORD", true}});
    const auto pen = [](const char* colour) {
        return firm::Row{{"ACTIONCODE", "STOCK"}, {"STOCKID", firm::Pen}, {"QUANTITY", 50},
                         {"PRICE", 10},           {"CURRPRICE", 10},      {"CURRCODE", "TL"},
                         {"STATUS", 2},           {"DQUANTITY", 0},       {"DESCRIPTION", colour}};
    };
    const StoredDocument offer(111,
                               {{"ACTID", firm::Customer},
                                {"DUEDAY", 30},
                                {"DISCOUNTTOTAL1", 50},
                                {"DELIVERYDATE", QDateTime(ServerDate().addDays(3), {})}},
                               {pen("Mavi"), pen("Kırmızı")});
    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmTeklifSelect", [](Screen picker) {
        for (int row : {0, 1})
            picker.clickCell("dbgSecilen", row, "SQUANTITY").type("20\t");
        picker.click("BtnTamam");
    });
    invoice.chooseFromMenu("DBGDetail", "miTeklif");
    EXPECT_THAT(invoice.lines({"DESCRIPTION", "QUANTITY"}), ElementsAre("Mavi|20", "Kırmızı|20"))
        << "lines that say something else stay apart";
    EXPECT_EQ(invoice["DUEDAY"].AsInteger(), 30);
    EXPECT_EQ(invoice["DELIVERYDATE"].AsDate(), ServerDate().addDays(3));
    EXPECT_EQ(invoice["DISCOUNTTOTAL1"].AsFloat(), 20) << "400 of the offer's 1.000 take 400/1.000 of its 50";
}

/// The whole road of a sales order: approved, reserved, delivered in part, invoiced, closed by hand, and the dispatch
/// changed and deleted, with the order, the reservation and the stock agreeing with the documents at each step.
TEST_F(Orders, AReservedOrderIsDeliveredInvoicedAndClosedAndEveryFigureFollowsTheDispatch) {
    setDocumentType(103, {{"STOCKAUTOREZERVE", true}});
    setSwitch("YESNO_APPROVE_103");
    const auto reserved = [] { return db().scalar("SELECT QRESERVE FROM STOCK WHERE STOCKNO = 'KALEM'").toDouble(); };
    const auto orderLine = [] { return rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY ITEMNO"); };
    const auto deliverSix = [this](CardDriver& dispatch) {
        whenShown("TfrmOrderSelection",
                  [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t").click("BtnTamam"); });
        dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    };

    auto sale = order(103, "120.001", {{"KALEM", 10}});
    EXPECT_EQ(reserved(), 10);
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO"}), testing::IsEmpty()) << "not approved yet";
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    sale.change().enter({{"cbSiparisOnay1", " "}, {"cbSiparisOnay2", " "}, {"cbOnay", " "}}).save();
    ASSERT_THAT(rows("SELECT APPROVE FROM ORDERS"), ElementsAre("1"));

    deliverSix(dispatch);
    dispatch.save();
    EXPECT_THAT(orderLine(), ElementsAre("6|2"));
    EXPECT_EQ(reserved(), 4) << "the dispatch used up six of the ten";
    EXPECT_EQ(onHand("KALEM"), 94);

    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("8\t").click("BtnTamam"); });
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparis");
    dispatch.save();
    EXPECT_THAT(orderLine(), ElementsAre("8|2"));
    EXPECT_EQ(reserved(), 2) << "a second save does not use the reservation up twice";

    answer(Yes).to("Siparişlerden");
    answer(Yes).to("Kaydı Silmek");
    dispatch.remove();
    EXPECT_THAT(orderLine(), ElementsAre("0|2"));
    EXPECT_EQ(reserved(), 10);
    EXPECT_EQ(onHand("KALEM"), 100);

    auto again = draft(102, "120.001", {});
    deliverSix(again);
    again.save();
    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    invoice.save();
    EXPECT_EQ(balanceOf("120.001"), 72);

    answer(Yes).to("Satırlardaki Siparişler Kapatılsın mı?");
    sale.change().enter({{"STATUS", "Pasif"}}).save();
    EXPECT_THAT(orderLine(), ElementsAre("6|3"));
    EXPECT_EQ(reserved(), 0) << "a line closed by hand holds nothing back";
    EXPECT_EQ(onHand("KALEM"), 94);
}

/// The same road for what is bought: a purchase order received in part, invoiced, and closed by hand.
TEST_F(Orders, APurchaseOrderIsReceivedInPartInvoicedAndClosedByHand) {
    auto purchase = order(203, "320.001", {{"KAGIT", 20, 30}});
    auto receipt = draft(202, "320.001", {});
    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("15\t").click("BtnTamam"); });
    receipt.chooseFromMenu("DBGDetail", "miSiparis");
    receipt.save();
    EXPECT_EQ(onHand("KAGIT"), 215);
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("15|2"));

    auto invoice = draft(201, "320.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KAGIT|15|30,00"));
    EXPECT_EQ(balanceOf("320.001"), -540) << "15 at 30 with 20 % VAT is owed to the supplier";
    EXPECT_EQ(onHand("KAGIT"), 215);

    answer(Yes).to("Satırlardaki Siparişler Kapatılsın mı?");
    purchase.change().enter({{"STATUS", "Pasif"}}).save();
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("15|3"));
    auto another = draft(202, "320.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO"}), testing::IsEmpty()) << "a closed order offers nothing";
        picker.click("BtnTamam");
    });
    another.chooseFromMenu("DBGDetail", "miSiparis");
}

/// The receipt of a purchase order changed by hand, deleted, received again and invoiced: the order lines, their
/// order, the stock and the supplier's account follow each step, and an invoiced receipt is not changed any more.
TEST_F(Orders, APurchaseOrdersReceiptIsEditedAndDeletedAndTheOrderFollowsIt) {
    const auto orderLines = [] {
        return rows("SELECT I.DQUANTITY, I.STATUS, O.STATUS FROM ORDERSITEM I JOIN ORDERS O ON "
                    "O.COMPANYID = I.COMPANYID AND O.RECEIPTID = I.RECEIPTID ORDER BY I.ITEMNO");
    };
    const auto receive = [](CardDriver& receipt, const QString& quantity) {
        receipt.clickCell("DBGDetail", 0, "QUANTITY").type(quantity + "\t");
        receipt.save();
    };
    order(203, "320.001", {{"KAGIT", 20, 30}, {"DEFTER", 5, 12}});
    auto receipt = draft(202, "320.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("15\t").clickCell("dbgSecilen", 1, "SEC");
        picker.click("BtnTamam");
    });
    receipt.chooseFromMenu("DBGDetail", "miSiparis");
    receipt.save();
    ASSERT_THAT(receipt.lines({"CARDNO", "QUANTITY"}), ElementsAre("KAGIT|15", "DEFTER|5"));
    EXPECT_THAT(orderLines(), ElementsAre("15|2|2", "5|3|2"));
    EXPECT_EQ(onHand("KAGIT"), 215);

    receive(receipt.change(), "20");
    EXPECT_THAT(orderLines(), ElementsAre("20|3|3", "5|3|3")) << "all of it came";
    EXPECT_EQ(onHand("KAGIT"), 220);

    receive(receipt.change(), "12");
    EXPECT_THAT(orderLines(), ElementsAre("12|2|2", "5|3|2")) << "open again for the rest";
    EXPECT_EQ(onHand("KAGIT"), 212);
    EXPECT_EQ(onHand("DEFTER"), 55);
    EXPECT_EQ(balanceOf("320.001"), 0) << "a receipt owes the supplier nothing before it is invoiced";

    answer(Yes).to("Siparişlerden");
    answer(Yes).to("Kaydı Silmek");
    receipt.remove();
    EXPECT_THAT(orderLines(), ElementsAre("0|2|2", "0|2|2"));
    EXPECT_EQ(onHand("KAGIT"), 200);
    EXPECT_EQ(onHand("DEFTER"), 50);
    EXPECT_EQ(count("ORDERSTRANS", "1 = 1"), 0);

    auto again = draft(202, "320.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "QREM"}), ElementsAre("KAGIT|20", "DEFTER|5"))
            << "the whole order is open again";
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("12\t").click("BtnTamam");
    });
    again.chooseFromMenu("DBGDetail", "miSiparis");
    again.save();
    auto invoice = draft(201, "320.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KAGIT|12|30,00"));
    EXPECT_EQ(balanceOf("320.001"), -432) << "12 at 30 with 20 % VAT";

    expectMessage("İrsaliye Faturalaşmış.");
    again.change();
    EXPECT_FALSE(again.editing());
    answer(Yes).to("Siparişlerden");
    expectMessage("İrsaliye Faturalaşmış. Silemezsiniz");
    again.remove();
    EXPECT_THAT(orderLines(), ElementsAre("12|2|2", "0|2|2"));
    EXPECT_EQ(onHand("KAGIT"), 212);
}

/// Under the approval switches an offer and a purchase order are taken over only once finally approved.
TEST_F(Orders, APurchaseOfferAndItsOrderAreTakenOverOnlyOnceApproved) {
    setSwitch("YESNO_APPROVE_213");
    setSwitch("YESNO_APPROVE_203");
    auto offer = openCard("frmTeklifler", 213);
    offer.add().enter({{"ACTNO", "320.001"}});
    enterLine(offer, {"KAGIT", 20, 28});
    ASSERT_FALSE(offer.save().editing());

    auto purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    const auto takeOffer = [&](bool offered) {
        whenShown("TfrmTeklifSelect", [offered](Screen picker) {
            EXPECT_EQ(picker.rows("dbgSecilen", {"CARDNO"}).size(), offered ? 1 : 0);
            if (offered)
                picker.clickCell("dbgSecilen", 0, "SEC");
            picker.click("BtnTamam");
        });
        purchase.chooseFromMenu("DBGDetail", "miTeklif");
    };
    takeOffer(false);
    offer.change().enter({{"edtAPPROVE2", " "}, {"edtAPPROVE3", " "}, {"edtAPPROVE", " "}}).save();
    ASSERT_THAT(rows("SELECT APPROVE FROM PURCHOFFER"), ElementsAre("1"));
    takeOffer(true);
    ASSERT_FALSE(purchase.save().editing());

    auto receipt = draft(202, "320.001", {});
    const auto receive = [&](bool offered) {
        whenShown("TfrmOrderSelection", [offered](Screen picker) {
            EXPECT_EQ(picker.rows("dbgSecilen", {"CARDNO"}).size(), offered ? 1 : 0);
            if (offered)
                picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("12\t");
            picker.click("BtnTamam");
        });
        receipt.chooseFromMenu("DBGDetail", "miSiparis");
    };
    receive(false);
    purchase.change().enter({{"cbSiparisOnay1", " "}, {"cbSiparisOnay2", " "}, {"cbOnay", " "}}).save();
    receive(true);
    receipt.save();
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("12|2"));
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM PURCHOFFERITEM"), ElementsAre("20|3"));
    EXPECT_EQ(onHand("KAGIT"), 212);
}

/// Offers made for the same request line compete: taking one into an order closes them all, and only them.
TEST_F(Orders, APurchaseOfferTakenIntoAnOrderClosesTheOffersOfTheSameRequestLine) {
    const std::vector<firm::Row> line{{{"ACTIONCODE", "STOCK"},
                                       {"STOCKID", firm::Paper},
                                       {"QUANTITY", 5},
                                       {"PRICE", 30},
                                       {"STATUS", 2},
                                       {"DQUANTITY", 0}}};
    const StoredDocument chosen(213, {{"ACTID", firm::Supplier}}, line);
    const StoredDocument rival(213, {{"ACTID", firm::Supplier}}, line);
    const StoredDocument unrelated(213, {{"ACTID", firm::Supplier}}, line);
    // Both offers answer line 1 of request 70; an order made of that request names the third offer's key by chance.
    const auto madeOf = [](int transItemNo, int root, int id) {
        return firm::Row{{"RECEIPTID", 70}, {"ITEMNO", 1},  {"TRANSITEMNO", transItemNo},
                         {"ROOT", root},    {"ROOTID", id}, {"ROOTRECEIPTITEMNO", 1},
                         {"QUANTITY", 5}};
    };
    firm::insertAll("REQUESTTRANS",
                    {madeOf(1, 213, chosen.id()), madeOf(2, 213, rival.id()), madeOf(3, 203, unrelated.id())});
    const auto offerStatuses = [&] {
        return rows("SELECT STATUS FROM PURCHOFFER WHERE RECEIPTID IN (:A, :B, :C) ORDER BY RECEIPTID",
                    {chosen.id(), rival.id(), unrelated.id()});
    };

    auto purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    whenShown("TfrmTeklifSelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    purchase.chooseFromMenu("DBGDetail", "miTeklif");
    purchase.save();
    EXPECT_THAT(offerStatuses(), ElementsAre("3", "3", "2"));

    answer(Yes).to("Kaydı Silmek");
    purchase.remove();
    EXPECT_THAT(offerStatuses(), ElementsAre("2", "2", "2"));
}

/// An offer taken into a second order gives its line only what is left of the offer; what the first order has
/// delivered stays that order's, and the new line starts with nothing delivered.
TEST_F(Orders, AnOfferTakenAgainGivesTheNewOrderLineNothingDeliveredByAnotherOrder) {
    StoredDocument(111, {{"ACTID", firm::Customer}},
                   {{{"ACTIONCODE", "STOCK"}, {"STOCKID", firm::Pen}, {"QUANTITY", 10}, {"PRICE", 10}, {"STATUS", 2}}});
    const auto takeOffer = [this](const QString& quantity) {
        auto sale = openOrders(103);
        sale.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}});
        whenShown("TfrmTeklifSelect", [&](Screen picker) {
            picker.clickCell("dbgSecilen", 0, "SQUANTITY").type(quantity + "\t").click("BtnTamam");
        });
        sale.chooseFromMenu("DBGDetail", "miTeklif");
        return sale;
    };
    takeOffer("6").save();
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_FALSE(dispatch.save().editing());

    auto second = takeOffer("4");
    EXPECT_THAT(second.lines({"CARDNO", "QUANTITY", "DQUANTITY", "REMQUANTITY"}), ElementsAre("KALEM|4|0|4"));
    EXPECT_FALSE(second.save().editing());
    EXPECT_THAT(rows("SELECT QUANTITY, ISNULL(DQUANTITY, 0), STATUS FROM ORDERSITEM ORDER BY RECEIPTID"),
                ElementsAre("6|6|3", "4|0|2"));
}

/// A dispatch typed by hand is tied to the open lines of two orders afterwards, the earlier first.
TEST_F(Orders, ADispatchTypedByHandIsMatchedToOpenOrderLines) {
    order(103, "120.001", {{"KALEM", 5}});
    order(103, "120.001", {{"KALEM", 4}});
    auto dispatch = issue(102, "120.001", {{"KALEM", 7}});
    whenShown("TfrmOrderMatch", [](Screen window) {
        window.click("btnOtoEslestir");
        EXPECT_THAT(window.rows("dbgHedefTv", {"SIPARIS_RECEIPTNO", "QUANTITY"}),
                    ElementsAre("103-00001|5", "103-00002|2"));
        window.screenshot("order_matching");
        window.click("BtnTamam");
    });
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparisEsle");
    dispatch.save();
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY RECEIPTID"), ElementsAre("5|3", "2|2"));
    EXPECT_EQ(onHand("KALEM"), 93);

    whenShown("TfrmOrderMatch", [](Screen window) {
        EXPECT_THAT(window.rows("dbgHedefTv", {"SIPARIS_RECEIPTNO", "QUANTITY"}),
                    ElementsAre("103-00001|5", "103-00002|2"));
        window.close();
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparisEsle");
}

/// The automatic matching tells which line it is at, and takes the label away once it is through.
TEST_F(Orders, TheAutomaticMatchingShowsHowFarItHasCome) {
    order(103, "120.001", {{"KALEM", 5}});
    auto dispatch = issue(102, "120.001", {{"KALEM", 5}, {"DEFTER", 2}});
    // What the label showed each time it was painted, without repeats.
    struct Painted : QObject {
        QStringList texts;
        bool eventFilter(QObject* object, QEvent* event) override {
            const QString text = static_cast<QLabel*>(object)->text();
            if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != text))
                texts << text;
            return false;
        }
    } painted;
    bool hiddenAfter = false;
    expectMessage("DEFTERNolu Stok Siparişte Bulunamadı");
    whenShown("TfrmOrderMatch", [&](Screen window) {
        QWidget* label = window.control("lblProgress").widget();
        EXPECT_FALSE(label->isVisible()) << "before the pass";
        label->installEventFilter(&painted);
        window.click("btnOtoEslestir");
        hiddenAfter = !label->isVisible();
        window.click("BtnTamam");
    });
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparisEsle");
    EXPECT_THAT(painted.texts,
                ElementsAre("2/1 işleniyor...", "2/1 işlem tamamlandı", "2/2 işleniyor...", "2/2 işlem tamamlandı"));
    EXPECT_TRUE(hiddenAfter);
}

TEST_F(Orders, ALineMatchedToAnOrderOfAnotherPriceIsAskedAboutTheContractsPrice) {
    order(103, "120.001", {{"KALEM", 5, 12}});
    auto dispatch = issue(102, "120.001", {{"KALEM", 5}});
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", firm::Pen},
                            {"GRADEID", 0},
                            {"PRICE", 8},
                            {"CONTSTARTDATE", ServerDate().addDays(-1)},
                            {"CONTFINISHDATE", ServerDate().addDays(1)}});
    whenShown("TfrmOrderMatch", [](Screen window) { window.click("btnOtoEslestir").click("BtnTamam"); });
    answer(Yes).to("Sözleşme Fiyatı ile Satırdaki Fiyat Farklı");
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparisEsle");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "PRICE", "CURRPRICE"}), ElementsAre("KALEM|5|8,00|8,00"));
}

/// Two orders of one account become one invoice of what is still open of them, and the status window of a line
/// shows where it went.
TEST_F(Orders, OpenOrdersAreInvoicedInBulkAndTheStatusWindowTracesTheirLines) {
    auto first = order(103, "120.001", {{"KALEM", 10}});
    order(103, "120.001", {{"KALEM", 3}});
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("4\t").click("BtnTamam"); });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    dispatch.save();

    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERS SET DUEDAY = CASE RECEIPTNO WHEN '103-00001' THEN 30 ELSE 45 END");
    }
    Screen bulk = open("TfrmSatisTopluIslem");
    bulk.click("btnIleri").click("btnIleri");
    DataSet& choice = bulk.as<Form>().get<DataSet>("tmpSecim");
    choice.Edit();
    choice["OLUSTURMATIPI"] = 2;
    choice.Post();
    bulk.click("btnIleri").screenshot("bulk_conversion");
    EXPECT_THAT(bulk.rows("dbgKaynak", {"RECEIPTNO", "SEC"}), ElementsAre("103-00001|Evet", "103-00002|Evet"));
    expectMessage("İşlem Başarıyla Tamamlandı");
    bulk.click("btnIleri");
    EXPECT_THAT(rows("SELECT I.QUANTITY, I.PRICE FROM INVOICEITEM I"), ElementsAre("9|10"))
        << "the open rest of both orders, on one line";
    EXPECT_THAT(rows("SELECT DUEDAY, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM INVOICE"), ElementsAre("30|30"))
        << "the chosen date and the due days of the first order";
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY RECEIPTID"), ElementsAre("10|3", "3|3"));
    EXPECT_EQ(onHand("KALEM"), 87);
    EXPECT_EQ(balanceOf("120.001"), 108);
    EXPECT_THAT(rows("SELECT P.DCTYPE, P.TOTAL FROM DCPLAN P JOIN INVOICE I ON I.RECEIPTID = P.ROOTID"
                     " AND P.TRANSDATE = I.DUEDATE"),
                ElementsAre("A|108.00"))
        << "the plan that its screen gives an invoice: its total on its due date";
    EXPECT_EQ(count("INVOICE", "DOCUMENTNO = RECEIPTNO"), 1) << "a document number that nobody typed is its number";
    EXPECT_THAT(bulk.rows("dbgKaynak", {"RECEIPTNO"}), testing::IsEmpty());

    whenShown("TfrmSiparisDurum", [](Screen window) {
        EXPECT_THAT(window.rows("dbgSiparisler", {"RECEIPTNO", "ITEMNO"}), ElementsAre("103-00001|1"));
        window.click("tsIrsaliyeler");
        EXPECT_THAT(window.rows("dbgIrsaliyeler", {"RECEIPTNO", "MIKTAR"}), ElementsAre("102-00001|4,00"));
        window.click("tsFaturalar");
        EXPECT_THAT(window.rows("dbgFaturalar", {"MIKTAR"}), ElementsAre("6,00"));
        window.screenshot("order_status");
        window.close();
    });
    first.chooseFromMenu("DBGDetail", "miSiparisDurum");
}

/// The same for purchases: what a receipt left open of an order is invoiced in bulk from the purchasing menu.
TEST_F(Orders, TheOpenRestOfPurchaseOrdersIsInvoicedInBulk) {
    order(203, "320.001", {{"KAGIT", 10, 30}});
    auto receipt = draft(202, "320.001", {});
    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("4\t").click("BtnTamam"); });
    receipt.chooseFromMenu("DBGDetail", "miSiparis");
    receipt.save();

    Screen bulk = open("TfrmSatinalmaTopluIslem");
    bulk.click("btnIleri").click("btnIleri");
    DataSet& choice = bulk.as<Form>().get<DataSet>("tmpSecim");
    choice.Edit();
    choice["OLUSTURMATIPI"] = 2;
    choice.Post();
    bulk.click("btnIleri");
    EXPECT_THAT(bulk.rows("dbgKaynak", {"RECEIPTNO", "SEC"}), ElementsAre("203-00001|Evet"));
    expectMessage("İşlem Başarıyla Tamamlandı");
    bulk.click("btnIleri");
    EXPECT_THAT(rows("SELECT I.QUANTITY, I.PRICE FROM INVOICEITEM I"), ElementsAre("6|30"));
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("10|3"));
    EXPECT_EQ(onHand("KAGIT"), 210);
    EXPECT_EQ(balanceOf("320.001"), -216) << "6 at 30 with 20 % VAT";
}

/// An order's line of an income card is invoiced in bulk as a line of that card, as it was ordered, and not as a stock
/// line that names no stock.
TEST_F(Orders, ALineOfAnIncomeCardIsInvoicedInBulkAsALineOfItsCard) {
    CardDriver document = openOrders(103);
    document.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}});
    document.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "3"}});
    document.addLine({{"ACTIONCODE", "Gelir"}, {"CARDNO", "602.001"}, {"PRICE", "50"}});
    EXPECT_FALSE(document.save().editing()) << "The order was not saved.";
    Screen bulk = open("TfrmSatisTopluIslem");
    bulk.click("btnIleri").click("btnIleri").click("btnIleri");
    expectMessage("İşlem Başarıyla Tamamlandı");
    bulk.click("btnIleri");
    EXPECT_THAT(rows("SELECT ACTIONCODE, STOCKID, EXPREVID, QUANTITY, TOTAL FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre("STOCK|41|0|3|30.00", "EXPREV|0|92|1|50.00"));
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY ITEMNO"), ElementsAre("3|3", "1|3"));
    EXPECT_EQ(onHand("KALEM"), 97);
}

/// A dispatch's line of an income card is invoiced as a line of that card, from the dispatches' list as in bulk.
TEST_F(Orders, ADispatchsLineOfAnIncomeCardIsInvoicedAsALineOfItsCardByEachWriter) {
    for (int dispatch = 0; dispatch < 2; ++dispatch) {
        auto entry = draft(102, "120.001", {{"KALEM", 3, 10}});
        entry.addLine({{"ACTIONCODE", "Gelir"}, {"CARDNO", "602.001"}, {"PRICE", "50"}});
        EXPECT_FALSE(entry.save().editing()) << "The dispatch was not saved.";
    }
    auto dispatches = openDocuments(102);
    dispatches.toList().clickCell("dbgSorgula", 0, "RECEIPTNO");
    whenShown("TfrmFaturalar", [](Screen screen) { CardDriver(screen).save().close(); });
    dispatches.chooseFromMenu("dbgSorgula", "miFaturalastir");
    dispatches.close();

    Screen bulk = open("TfrmSatisTopluIslem");
    DataSet& choice = bulk.as<Form>().get<DataSet>("tmpSecim");
    bulk.click("btnIleri");
    choice.Edit();
    choice["SOURCE"] = 2;
    choice.Post();
    bulk.click("btnIleri").click("btnIleri");
    EXPECT_EQ(bulk.rows("dbgKaynak", {"RECEIPTNO"}).size(), 1) << "the dispatch left open";
    expectMessage("İşlem Başarıyla Tamamlandı");
    bulk.click("btnIleri");
    EXPECT_THAT(
        rows("SELECT ACTIONCODE, STOCKID, EXPREVID, QUANTITY, TOTAL FROM INVOICEITEM ORDER BY RECEIPTID, ITEMNO"),
        ElementsAre("STOCK|41|0|3|30.00", "EXPREV|0|92|1|50.00", "STOCK|41|0|3|30.00", "EXPREV|0|92|1|50.00"));
    EXPECT_EQ(count("DELIVERY", "STATUS = 3"), 2);
}

/// The bulk conversion makes only the documents that the user may add on their own screen.
TEST_F(Orders, BulkInvoicingNeedsTheRightToAddInvoices) {
    order(103, "120.001", {{"KALEM", 10}});
    deny(101, RightAdd);
    Screen bulk = open("TfrmSatisTopluIslem");
    bulk.click("btnIleri").click("btnIleri").click("btnIleri");
    expectMessage("Erişim Yetkiniz Yok");
    bulk.click("btnIleri");
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_THAT(rows("SELECT STATUS FROM ORDERSITEM"), ElementsAre("2"));
    EXPECT_EQ(onHand("KALEM"), 100);
}

/// An order that its lines leave nothing to take, as one reopened by hand once delivered, stops the run by its number,
/// and nothing is made of the others.
TEST_F(Orders, BulkInvoicingNamesTheOrderThatLeavesNothingToTake) {
    order(103, "120.001", {{"KALEM", 10}});
    order(103, "120.001", {{"DEFTER", 2}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERSITEM SET DQUANTITY = QUANTITY WHERE STOCKID = :ID", firm::Pen);
    }
    Screen bulk = open("TfrmSatisTopluIslem");
    bulk.click("btnIleri").click("btnIleri").click("btnIleri");
    expectMessage("103-00001 numaralı kaynak evraktan belge oluşturulamadı.");
    bulk.click("btnIleri");
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_THAT(rows("SELECT STATUS FROM ORDERS ORDER BY RECEIPTID"), ElementsAre("2", "2"));
}

/// The configurator's items and the way to a line's product tree show where their order and line call for them; with
/// neither the configurator nor the tree's screen in the program, they are never usable.
TEST_F(Orders, TheConfiguratorAndProductTreeItemsShowByKindAndLineAndStayDisabled) {
    const auto items = [](CardDriver& orders) {
        orders.slip().MainPopupMenuOnPopup();
        QStringList shown;
        for (const char* name : {"miUrunKonfigurator", "miPProductConfOpsAktar", "miUrunAgaci"}) {
            const auto& item = orders.form().get<MenuItem>(name);
            if (item.Visible)
                shown << item.Caption() + (item.Enabled ? "" : " (kapalı)");
        }
        return shown;
    };
    auto sale = order(103, "120.001", {{"KALEM", 2}});
    EXPECT_THAT(items(sale), ElementsAre("Ürün Konfigratörü (kapalı)"));
    sale.close();
    auto purchase = order(203, "320.001", {{"KALEM", 2}});
    EXPECT_THAT(items(purchase), ElementsAre("Dekor Seç (kapalı)"));
    purchase.close();

    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERSITEM SET PPROTREEID = 7");
    }
    sale = openOrders(103);
    EXPECT_THAT(items(sale.change()), ElementsAre("Ürün Konfigratörü (kapalı)", "Ürün Ağacına Git (kapalı)"));
}

/// A line reserves by hand what the warehouse has; an order that blocks its stock is not edited any more.
TEST_F(Orders, ALineReservesByHandAndABlockedOrderIsNotEdited) {
    auto sale = order(103, "120.001", {{"KALEM", 10}});
    whenShown("TfrmStokRezervasyon", [](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgStokList", {"QUANTITY", "KULMIKTAR", "NEWRESERVE"}), ElementsAre("100,00|100|10"))
            << "the line's quantity is offered";
        dialog.clickCell("dbgStokList", 0, "NEWRESERVE").type("3\t").screenshot("stock_reservation");
        dialog.click("btnOk");
    });
    sale.change().chooseFromMenu("DBGDetail", "miRezervasyon");
    sale.save();
    EXPECT_EQ(db().scalar("SELECT QRESERVE FROM STOCK WHERE STOCKNO = 'KALEM'").toDouble(), 3);

    whenShown("TfrmStokBlok", [](Screen dialog) {
        dialog.clickCell("dbgOrdersItem", 0, "SEC").screenshot("stock_blockage");
        dialog.click("btnOk");
    });
    sale.toList().chooseFromMenu("dbgSorgula", "miStokBlokla");
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID FROM STOCKBLOCKAGE"), ElementsAre("1|41"));
    expectMessage("Stok Bloklama İşlemi Var.");
    EXPECT_FALSE(sale.change().editing());
}

/// An order of the period's last day holds its stock back until that day ends, reserved by hand or by its type.
TEST_F(Orders, AnOrderOfThePeriodsLastDayReservesUntilTheDayEnds) {
    const QDate lastDay = session().glbPeriodFinish.date();
    const QString due = std::max(lastDay, ServerDate().addDays(1)).toString("dd.MM.yyyy");
    const auto reserved = [](const char* stock) {
        return db().scalar("SELECT QRESERVE FROM STOCK WHERE STOCKNO = :NO", stock).toDouble();
    };
    const auto orderOfTheLastDay = [&](const TradeLine& line) {
        CardDriver document = openOrders(103);
        document.add().enter(
            {{"TRANSDATE", lastDay.toString("dd.MM.yyyy")}, {"ACTNO", "120.001"}, {"DELIVERYDATE", due}});
        enterLine(document, line);
        EXPECT_FALSE(document.save().editing()) << "The order was not saved.";
        return document;
    };

    auto byHand = orderOfTheLastDay({"KALEM", 10});
    whenShown("TfrmStokRezervasyon",
              [](Screen dialog) { dialog.clickCell("dbgStokList", 0, "NEWRESERVE").type("3\t").click("btnOk"); });
    byHand.change().chooseFromMenu("DBGDetail", "miRezervasyon");
    byHand.save();
    EXPECT_EQ(reserved("KALEM"), 3);

    setDocumentType(103, {{"STOCKAUTOREZERVE", true}});
    orderOfTheLastDay({"DEFTER", 4, 25});
    EXPECT_EQ(reserved("DEFTER"), 4);
    EXPECT_THAT(rows("SELECT CONVERT(NVARCHAR(16), TRANSDATE, 120), CONVERT(NVARCHAR(16), WARRANTYEND, 120) "
                     "FROM STOCKRESERVE"),
                testing::Each(lastDay.toString("yyyy-MM-dd") + " 00:00|" + lastDay.toString("yyyy-MM-dd") + " 23:59"))
        << "the end stays on the period's last day";
}

/// A line taken off a reserving order, or given another stock, holds nothing back of its former stock any more.
TEST_F(Orders, AReservedStockThatAChangeDropsIsFreedOnItsCard) {
    setDocumentType(103, {{"STOCKAUTOREZERVE", true}});
    const auto reserved = [](const char* stock) {
        return db().scalar("SELECT QRESERVE FROM STOCK WHERE STOCKNO = :NO", stock).toDouble();
    };
    auto sale = order(103, "120.001", {{"KALEM", 10}, {"DEFTER", 4, 25}});
    ASSERT_EQ(reserved("KALEM"), 10);
    ASSERT_EQ(reserved("DEFTER"), 4);

    answer(Yes).to("Satır silinsin mi?");
    sale.change().clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
    EXPECT_FALSE(sale.save().editing());
    EXPECT_THAT(rows("SELECT STOCKID FROM STOCKRESERVE"), ElementsAre(QString::number(firm::Pen)));
    EXPECT_EQ(reserved("KALEM"), 10);
    EXPECT_EQ(reserved("DEFTER"), 0);
}

TEST_F(Orders, BatchesGiveTheLineQuantitiesFromTheHeadersBatchSize) {
    auto sale = openOrders(103);
    sale.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}});
    enterLine(sale, {"KALEM", 250});
    sale.enter({{"PARTYSIZE", "100"}});
    enterLine(sale, {"DEFTER", 1, {}, {{"PARTYCOUNT", "3"}}});
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY", "PARTYCOUNT"}), ElementsAre("KALEM|250|2,50", "DEFTER|300|3,00"))
        << "a line without batches gets them from its quantity, a count of batches gives the quantity";
    sale.enter({{"PARTYSIZE", "50"}});
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY", "PARTYCOUNT"}), ElementsAre("KALEM|125|2,50", "DEFTER|150|3,00"));
    sale.screenshot("order_batches");
    sale.enter({{"PARTYSIZE", "0"}});
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY", "PARTYCOUNT"}), ElementsAre("KALEM|0|2,50", "DEFTER|0|3,00"));
    sale.clickCell("DBGDetail", 0, "QUANTITY").type("40\t");
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY", "PARTYCOUNT"}), ElementsAre("KALEM|40|0,00", "DEFTER|0|3,00"));
    answer(Yes).to("Vazgeçmek");
    sale.cancel();
}

/// Once the production floor cut an order into batches, the order keeps its lines, their stocks and its account.
TEST_F(Orders, ABatchedOrderKeepsItsLinesStocksAndAccountWhereTheFloorCutsBatches) {
    auto sale = order(103, "120.001", {{"KALEM", 10}, {"DEFTER", 4}});
    const int id = db().scalar("SELECT RECEIPTID FROM ORDERS").toInt();
    insert(
        "PPORTION",
        {{"PPORTIONID", 1}, {"ORDERSID", id}, {"ORDERSITEMNO", 1}, {"STOCKID", firm::Pen}, {"ACTID", firm::Customer}});

    setParameter("ERPTYPE", "5913");
    expectMessage("Bu Sipariş Partilenmiş Silemezsiniz");
    sale.change();
    DataSet& lines = sale.form().get<DataSet>("tmpDetail");
    lines.First();
    EXPECT_THROW(lines.Delete(), Abort);
    EXPECT_THAT(sale.lines({"CARDNO"}), ElementsAre("KALEM", "DEFTER")) << "the batched line stays";
    expectMessage("Bu Satırın Partilenmiş Kayıtları var. Stoğu Değiştiremezsiniz");
    sale.clickCell("DBGDetail", 0, "CARDNO").type("KAGIT\t");
    EXPECT_THAT(sale.lines({"CARDNO"}), ElementsAre("KALEM", "DEFTER"));
    sale.clickCell("DBGDetail", 1, "CARDNO").type("KAGIT\t");
    expectMessage("Siparişin partilenmiş kayıtları var. Cari değişikliği yapamazsınız.");
    answer(No).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    sale.enter({{"ACTNO", "120.002"}, {"DELIVERYDATE", ""}});
    EXPECT_TRUE(sale.save().editing()) << "the batches are checked before the delivery date";
    answer(No).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    sale.enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", tomorrow()}});
    EXPECT_FALSE(sale.save().editing()) << "an unbatched line may take another stock";
    EXPECT_THAT(rows("SELECT S.STOCKNO FROM ORDERSITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID ORDER BY I.ITEMNO"),
                ElementsAre("KALEM", "KAGIT"));
    const auto delivered = [&](int root) {
        insert("ORDERSTRANS", {{"RECEIPTID", id},
                               {"ITEMNO", 1},
                               {"TRANSITEMNO", root},
                               {"ROOT", root},
                               {"ROOTID", 90},
                               {"ROOTRECEIPTITEMNO", 1},
                               {"QUANTITY", 1}});
    };
    // A delete by code is refused alike.
    const auto refusalByCode = [&] {
        try {
            withdrawDocument({.kind = 103, .id = id});
        } catch (const SaveRefused& refused) {
            return refused.message();
        }
        return QString();
    };
    delivered(102);
    expectMessage("Bu Siparişin Partilenmiş Satırları var. Silemezsiniz. ");
    sale.remove();
    EXPECT_EQ(refusalByCode(), "Bu Siparişin Partilenmiş Satırları var. Silemezsiniz. ");
    EXPECT_EQ(count("ORDERSITEM"), 2);

    setParameter("ERPTYPE", "5910");
    expectMessage("Sipariş İrsaliyeleşmiş veya Faturalaşmış.Silemezsiniz");
    sale.remove();
    EXPECT_EQ(refusalByCode(), "Sipariş İrsaliyeleşmiş veya Faturalaşmış.Silemezsiniz");
    db().execute("DELETE FROM ORDERSTRANS");
    delivered(8024);
    answer(Yes).to("Kaydı Silmek");
    sale.remove();
    EXPECT_EQ(count("ORDERS"), 0) << "with another kind of floor the batches guard nothing";
}

/// A dye house takes fabric from its orders by weight or by metres, each giving the other by the fabric's width and
/// weight a square metre: 30 kg of 150 cm at 200 g are 100 m.
TEST_F(Orders, ADyeHouseTakesFabricByWeightOrByMetres) {
    order(103, "120.001", {{"DEFTER", 40}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERSITEM SET WIDTH = 150, GRAMS = 200");
    }
    const auto take = [this](bool dyeHouse, const QString& field, const QString& typed) {
        setParameter("ERPTYPE", dyeHouse ? "5913" : "5910");
        QString taken;
        auto dispatch = draft(102, "120.001", {});
        whenShown("TfrmOrderSelection", [&](Screen picker) {
            picker.grid("dbgSecilen").column("SQUANTITY2").Visible = true;
            picker.clickCell("dbgSecilen", 0, field).type(typed + "\t");
            taken = picker.rows("dbgSecilen", {"SEC", "SQUANTITY", "SQUANTITY2"}).value(0);
            picker.click("BtnVazgec");
        });
        dispatch.chooseFromMenu("DBGDetail", "miSiparis");
        return taken;
    };
    EXPECT_EQ(take(true, "SQUANTITY", "30"), "Evet|30|100");
    EXPECT_EQ(take(true, "SQUANTITY2", "50"), "Evet|15|50") << "the metres give the weight, and take the line";
    EXPECT_EQ(take(false, "SQUANTITY", "30"), "Evet|30|") << "elsewhere the fabric is not converted";
}

} // namespace
} // namespace kavrel
