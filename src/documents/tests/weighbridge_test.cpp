#include "documents/weighbridge/weighbridge_rules.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "documents/saving/document_save.h"
#include "forms/base/form_ports.h"
#include "forms/definitions/document_type_form.h"
#include "platform/data/database.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_column.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QTest>
#include <gmock/gmock.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

using namespace weighbridge;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(WeighbridgeRules, WeightsAndAmountsComeOutAsTheOperatorExpects) {
    EXPECT_EQ(netWeight(23000, 8000, 0), 15000) << "a truck that came loaded";
    EXPECT_EQ(netWeight(8000, 23000, 0), 15000);
    EXPECT_EQ(netWeight(8000, 0, 500), 0) << "no net before the second weighing";
    EXPECT_EQ(ticketTotal({.price = 1500, .net = 12000, .shipping = 100, .vatRate = 20, .discount = 50}), 21670);
    EXPECT_EQ(ticketTotal({.price = 1500, .net = 12000}), 18000) << "no VAT is a factor of 1";
    EXPECT_EQ(calculatedKg(10, {.mainUnitIsKg = true, .divisor = 1800, .multiplier = 1}), 18000);
    EXPECT_EQ(cubicMetres(18000, {.mainUnitIsKg = true, .divisor = 1800, .multiplier = 1}), 10);
    EXPECT_EQ(cubicMetres(18000, {.mainUnitIsKg = false, .divisor = 1800, .multiplier = 1}), std::nullopt);
    EXPECT_EQ(linePrice(0, 1200, 0), 1.2);
    EXPECT_EQ(linePrice(0, 0, 1500), 1.5);
    EXPECT_EQ(linePrice(2.5, 1200, 0), 2.5) << "the order's price per kg comes first";
    EXPECT_EQ(driverNames("Ali Rıza Demir"), (std::pair<QString, QString>("Ali", "Rıza")));
    for (const auto& [number, kept] :
         {std::pair{"123/A", true}, {"IRS2026000000001", true}, {"IRS-1", false}, {"", false}})
        EXPECT_EQ(keepsDispatchNumber(number), kept) << number;
    EXPECT_EQ(documentKinds(true, false).IrsaliyeTipi, 202);
    EXPECT_EQ(documentKinds(false, true).tblNameFis, "INVOICE");
}

/// The weighbridge register of the small firm, with a truck that it knows and a scale played by a pseudo-terminal.
class Weighbridge : public TradingTest {
protected:
    static constexpr int Truck = 501;

    Weighbridge() {
        char name[64] = {};
        EXPECT_EQ(openpty(&scale, &line, name, nullptr, nullptr), 0);
        IniWriteString("ComPortSetCT", "TeraziVar", "E");
        IniWriteString("ComPortSetCT", "PortNo", name);
        IniWriteString("ComPortSetCT", "Bas", "4");
        IniWriteString("ComPortSetCT", "Bit", "6");
        IniWriteString("ComPortSetCT", "OndalikHane", "0");
        setSwitch("YESNO_KANTARSIPARISSIZISLEM");
        insert("CARSSCALES", {{"CARSSCALESID", Truck}, {"NUMBERPLATE", "35 KV 350"}, {"ACTID", firm::Customer}});
    }
    ~Weighbridge() override {
        closeAllForms();
        ::close(line);
        if (scale >= 0)
            ::close(scale);
    }

    /// What the scale sends, once the program has read it.
    void send(const QByteArray& bytes) {
        EXPECT_EQ(::write(scale, bytes.data(), bytes.size()), bytes.size());
        settleTerminal(line);
    }
    void weigh(int kg) { send("ST," + QByteArray::number(kg).rightJustified(6, '0') + "kg\x03"); }

    /// A truck of the customer, weighed in at `first` kg with paper at 1200 a ton.
    CardDriver weighedIn(int first, bool goodsEnter = false) {
        CardDriver tickets = openCard("frmKantarTakip", 4101);
        tickets.add().fill("edtPlaka", "35 KV 350");
        tickets.enter({{"STOCKNO", "KAGIT"}, {"ADDRESS", "Liman Cad. 4 Alsancak"}, {"PRICE", "1200"}});
        if (goodsEnter)
            tickets.click("edtTRANSGC");
        weigh(first);
        tickets.press("F8");
        return tickets;
    }

    /// The same truck weighed out at 23000 kg: 15 tons of paper on the closed ticket.
    CardDriver weighedOut() {
        CardDriver tickets = weighedIn(8000);
        tickets.change();
        weigh(23000);
        expectMessage("Yazdırma");
        tickets.press("F9");
        return tickets;
    }

    static QStringList ownMovements() {
        return rows("SELECT TRANSTYPE, QENTRY, QEXIT, DEPOTID FROM STOCKTRANS WHERE ROOT = 4101");
    }

    int scale = -1, line = -1;
};

TEST_F(Weighbridge, ATruckWeighedInAndOutMovesTheStockAndBecomesOneDispatch) {
    CardDriver tickets = weighedIn(8000);
    EXPECT_FALSE(tickets.editing()) << "the first weighing saves the ticket";
    EXPECT_EQ(tickets["STARTWEIGHT"].AsFloat(), 8000);
    EXPECT_EQ(tickets["STATUS"].AsInteger(), Open);
    EXPECT_EQ(tickets["ACTID"].AsInteger(), firm::Customer) << "the truck's account";
    tickets.screenshot("weighbridge_ticket");

    tickets.change();
    weigh(23000);
    // This program prints nothing; Kavrel prints the ticket here.
    expectMessage("Yazdırma");
    tickets.press("F9");
    EXPECT_EQ(tickets["NET"].AsFloat(), 15000);
    EXPECT_EQ(tickets["STATUS"].AsInteger(), Closed);
    EXPECT_EQ(tickets["TOTAL"].AsFloat(), 18000);
    EXPECT_THAT(ownMovements(), ElementsAre("3558|0|15000|31")) << "the goods leave by the ticket itself";

    tickets.change().press("F7");
    const int dispatch = tickets["DRECEIPTID"].AsInteger();
    ASSERT_GT(dispatch, 0);
    EXPECT_THAT(ownMovements(), ElementsAre()) << "the dispatch moves the stock now";
    EXPECT_THAT(rows("SELECT TRANSTYPE, ACTID, DOCUMENTNO, DESCRIPTION2 FROM DELIVERY"),
                ElementsAre(QString("102|%1|35 KV 350/%2|Liman Cad. 4 Alsancak")
                                .arg(firm::Customer)
                                .arg(tickets["STOCKSCALESID"].AsInteger())));
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY, PRICE, TOTAL FROM DELIVERYITEM"), ElementsAre("43|15000|1.2|18000.00"));
    EXPECT_EQ(onHand("KAGIT"), 200 - 15000);

    // Saving again rebuilds the same dispatch; nothing is doubled.
    tickets.change().enter({{"SHIPPING", "250"}}).save();
    EXPECT_THAT(rows("SELECT RECEIPTID FROM DELIVERY"), ElementsAre(QString::number(dispatch)));
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION, PRICE FROM DELIVERYITEM ORDER BY ITEMNO"),
                ElementsAre("1|Ambalaj Kağıdı|1.2", "2|Nakliye|250"));
    EXPECT_EQ(onHand("KAGIT"), 200 - 15000);
    EXPECT_THAT(ownMovements(), ElementsAre());
}

TEST_F(Weighbridge, ADispatchOfNoTypeIsNumberedByTheCounterOfSalesDispatches) {
    // No type bears the ticket's type's name and tickets are not invoiced: the dispatch has no type, not the user's
    // default one, and takes the next number of the sales dispatches' counter, which moves on. A dispatch typed in by
    // hand holds that number already, and is passed over.
    setCounter("RECEIPTNO_102", "IRS0007");
    insert("DELIVERY", {{"RECEIPTID", 900},
                        {"TRANSTYPE", 102},
                        {"RECEIPTNO", "IRS0008"},
                        {"TRANSDATE", QDate::currentDate()},
                        {"ACTID", firm::Customer}});
    CardDriver tickets = weighedOut();
    tickets.change().press("F7");
    EXPECT_THAT(rows("SELECT RECEIPTTYPE, RECEIPTNO FROM DELIVERY WHERE RECEIPTID <> 900"), ElementsAre("0|IRS0009"));
    EXPECT_EQ(tickets["DELIVERYNO"].AsString(), "IRS0009");
    tickets.screenshot("weighbridge_dispatch_of_no_type");
    EXPECT_THAT(rows("SELECT PARAMVALUE FROM UPSYSPARAM WHERE PARAMNAME = 'RECEIPTNO_102' AND CPERIODID = :PI",
                     {session().CPeriodId}),
                ElementsAre("IRS0009"));
}

TEST_F(Weighbridge, ATicketsDispatchTakesOnlyADocumentTypeThatTheUserMayUse) {
    // The dispatch's type is the first of the order type's name; a type denied to the user is passed over.
    for (const auto& [root, id, name] :
         {std::tuple{4101, 71, "KUM"}, {103, 71, "KUM SEVK"}, {102, 72, "KUM SEVK"}, {102, 73, "KUM SEVK"}})
        insert("DOCUMENTTYPE", {{"ROOT", root}, {"DOCUMENTTYPEID", id}, {"DOCUMENTTYPE", name}});
    insert("DOCUMENTTYPEACCESS", {{"USERID", session().UserId}, {"DOCUMENTTYPEID", 72}});
    CardDriver tickets = weighedOut();
    tickets.change();
    tickets["RECEIPTTYPE"] = 71;
    tickets.press("F7");
    EXPECT_THAT(rows("SELECT RECEIPTTYPE FROM DELIVERY"), ElementsAre("73"));
}

TEST_F(Weighbridge, ATicketWithoutAPriceTakesTheAccountsContractPricePerTon) {
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", 43},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", QDate(2026, 1, 1)},
                            {"CURRPRICE", 1500}});
    CardDriver tickets = weighedOut();
    tickets.change().enter({{"PRICE", "0"}}).press("F7");
    EXPECT_THAT(rows("SELECT QUANTITY, PRICE FROM DELIVERYITEM"), ElementsAre("15000|1.5"));
}

TEST_F(Weighbridge, WhereShortagesBlockDocumentsTheGoodsWeighedOutStillGetTheirDispatch) {
    CardDriver tickets = weighedOut();
    setParameter("STOKMIKTARKONTROL_SMK", "921");
    tickets.change().press("F7");
    EXPECT_FALSE(tickets.editing());
    EXPECT_GT(tickets["DRECEIPTID"].AsInteger(), 0);
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY FROM DELIVERYITEM"), ElementsAre("43|15000"));
    EXPECT_EQ(onHand("KAGIT"), 200 - 15000) << "the truck has left with more paper than the firm held";
}

TEST_F(Weighbridge, ATicketsDispatchRunsTheCompanysProcedureOfDispatchesOnceStored) {
    setCounter("RECEIPTNO_102", "IRS0007");
    db().execute("CREATE PROCEDURE VE_DELIVERYPROC @RECEIPTIDSENDER INT AS "
                 "UPDATE DELIVERY SET DESCRIPTION = CONCAT(ISNULL(DESCRIPTION, ''), '+') WHERE RECEIPTID = "
                 "@RECEIPTIDSENDER");
    CardDriver tickets = weighedOut();
    tickets.change().press("F7");
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM DELIVERY"), ElementsAre("+")) << "the ticket had no dispatch number yet";
    // Saving the ticket again rebuilds the dispatch inside the ticket's save, and the procedure follows its commit.
    tickets.change().enter({{"SHIPPING", "250"}}).save();
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM DELIVERY"), ElementsAre("IRS0008+"));
}

TEST_F(Weighbridge, ATicketsSalesDispatchMovesItsGoodsOutAsADispatchTypedByHandDoes) {
    CardDriver tickets = weighedOut();
    tickets.change().enter({{"SHIPPING", "250"}}).press("F7");
    const auto movements = [](int dispatch) {
        // The last column is the row's number less the highest of the stock's other movements of the day.
        return rows("SELECT STOCKID, TRANSTYPE, QENTRY, QEXIT, PRICE, TOTAL, ITEMNO - (SELECT ISNULL(MAX(O.ITEMNO), 0) "
                    "FROM STOCKTRANS O WHERE O.COMPANYID = T.COMPANYID AND O.STOCKID = T.STOCKID AND O.TRANSDATE = "
                    "T.TRANSDATE AND NOT (O.ROOT = T.ROOT AND O.ROOTID = T.ROOTID)) FROM STOCKTRANS T WHERE ROOT = 102 "
                    "AND ROOTID = :ID",
                    {dispatch});
    };
    // One exit of the goods, of the sale's movement type, at the line's price net of VAT, numbered after the stock's
    // movements of the day; the shipping line moves no stock, and the dispatch owes the account nothing.
    EXPECT_THAT(movements(tickets["DRECEIPTID"].AsInteger()), ElementsAre("43|3521|0|15000|1.2|18000.00|1"));
    EXPECT_EQ(count("ACTTRANS"), 0);
    EXPECT_EQ(rows("SELECT QEXIT FROM STOCK WHERE STOCKID = 43").value(0).toDouble(), 15000) << "the card's balance";

    whenShown("TfrmEldekiStokMiktarlari", [](Screen shortages) { shortages.close(); }); // the paper has gone
    CardDriver typed = issue(102, "120.001", {{"KAGIT", 15000, 1.2}});
    EXPECT_THAT(movements(typed["RECEIPTID"].AsInteger()), ElementsAre("43|3521|0|15000|1.2|18000.00|1"));
    EXPECT_EQ(count("ACTTRANS"), 0);
    // and the line of the goods carries the money of the line typed, in the line's currency as well
    const auto money = [](int dispatch) {
        return rows("SELECT VAT, VATINOUT, CURRCODE, CURREXC, PRICE, CURRPRICE, TOTAL, CURRTOTAL, NETPRICE, VATTOTAL "
                    "FROM DELIVERYITEM WHERE RECEIPTID = :ID AND ITEMNO = 1",
                    {dispatch});
    };
    EXPECT_EQ(money(tickets["DRECEIPTID"].AsInteger()), money(typed["RECEIPTID"].AsInteger()));
}

// What the ticket does not give its dispatch, the dispatch takes as one typed for the account does: the account's tax
// number and office and its addresses, the one flagged for invoices first.
TEST_F(Weighbridge, ATicketsDispatchTakesItsAccountsTermsAsADispatchTypedByHand) {
    insert("GLBADDRESS", {{"CARDTYPE", 1}, {"CARDID", firm::Customer}, {"GLBADDRESSID", 1}, {"GLBADDRESSNO", "DEPO"}});
    insert("GLBADDRESS", {{"CARDTYPE", 1},
                          {"CARDID", firm::Customer},
                          {"GLBADDRESSID", 2},
                          {"GLBADDRESSNO", "MERKEZ"},
                          {"INVOICE", 1},
                          {"DELIVERY", 1}});
    CardDriver tickets = weighedOut();
    tickets.change().press("F7");
    whenShown("TfrmEldekiStokMiktarlari", [](Screen shortages) { shortages.close(); }); // the paper has gone
    const int typed = issue(102, "120.001", {{"KAGIT", 15000, 1.2}})["RECEIPTID"].AsInteger();
    const auto header = [](int id) {
        return rows("SELECT TAXNO, TAXOFFICE, ADDRESSID, DELIVERYADDRESSID FROM DELIVERY WHERE RECEIPTID = :ID", {id});
    };
    EXPECT_THAT(header(tickets["DRECEIPTID"].AsInteger()), ElementsAre("1234567890|Çankaya|2|2"));
    EXPECT_EQ(header(tickets["DRECEIPTID"].AsInteger()), header(typed));
}

TEST_F(Weighbridge, GoodsThatComeInEnterTheStockAndMakeAPurchaseDispatch) {
    CardDriver tickets = weighedIn(23000, true);
    tickets.change();
    weigh(8000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    EXPECT_THAT(ownMovements(), ElementsAre("3558|15000|0|31"));
    EXPECT_EQ(onHand("KAGIT"), 200 + 15000);

    tickets.change().press("F7");
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM DELIVERY"), ElementsAre("202"));
    EXPECT_EQ(onHand("KAGIT"), 200 + 15000) << "a purchase dispatch brings the goods in";

    // Turned round, the dispatch is taken back as it was posted and made again the other way.
    tickets.change().click("edtTRANSGC");
    tickets.save();
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM DELIVERY"), ElementsAre("102"));
    EXPECT_EQ(onHand("KAGIT"), 200 - 15000);
}

TEST_F(Weighbridge, AnOrderLineChosenOnTheTicketIsDeliveredByItsDispatchAlone) {
    setSwitch("YESNO_KANTARSIPARISSIZISLEM", false);
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", QDate::currentDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KAGIT", 20000, 2.5});
    ASSERT_FALSE(order.save().editing());
    order.close();

    CardDriver tickets = openCard("frmKantarTakip", 4101);
    tickets.add().fill("edtPlaka", "35 KV 350");
    // The picker takes one line: closing it without one asks, and the line double-clicked is the choice.
    whenShown("TfrmOrderSelection", [this](Screen picker) {
        EXPECT_TRUE(picker.form().get<TupAdvGrid>("dbgSecilen").view().column("SEC").Hidden()) << "nothing to tick";
        answer(No).to("Herhangi bir seçim yapılmadı");
        picker.click("BtnVazgec");
        picker.doubleClickCell("dbgSecilen", 0, "CARDNO");
    });
    tickets.click("peSorgu");
    EXPECT_EQ(tickets["STOCKID"].AsInteger(), firm::Paper);
    EXPECT_EQ(tickets["PRICE"].AsFloat(), 2.5) << "the order's price per kg";
    weigh(8000);
    tickets.enter({{"ADDRESS", "Liman"}}).press("F8");
    EXPECT_THAT(rows("SELECT ROOT, QUANTITY FROM ORDERSTRANS"), ElementsAre("4101|0"));
    EXPECT_THAT(rows("SELECT DQUANTITY FROM ORDERSITEM"), ElementsAre("0")) << "the ticket's own link reserves nothing";

    tickets.change();
    weigh(23000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    tickets.change().press("F7");
    EXPECT_THAT(rows("SELECT ROOT, QUANTITY FROM ORDERSTRANS"), ElementsAre("102|15000"));
    EXPECT_THAT(rows("SELECT DQUANTITY FROM ORDERSITEM"), ElementsAre("15000"));
    EXPECT_THAT(rows("SELECT PRICE FROM DELIVERYITEM"), ElementsAre("2.5"));
    EXPECT_THAT(ownMovements(), ElementsAre()) << "a ticket with an order line moves no stock by itself";
}

/// A ticket's own link only names its order line: the ticket saved again leaves an order that was closed by hand
/// closed, with nothing delivered.
TEST_F(Weighbridge, AnOrderClosedByHandStaysClosedWhenItsTicketIsSavedAgain) {
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", QDate::currentDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KAGIT", 20000, 2.5});
    ASSERT_FALSE(order.save().editing());

    CardDriver tickets = openCard("frmKantarTakip", 4101);
    tickets.add().fill("edtPlaka", "35 KV 350");
    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "CARDNO").click("BtnTamam"); });
    tickets.click("peSorgu");
    weigh(8000);
    tickets.enter({{"ADDRESS", "Liman"}}).press("F8");
    ASSERT_THAT(rows("SELECT ROOT FROM ORDERSTRANS"), ElementsAre("4101"));

    answer(Yes).to("Satırlardaki Siparişler Kapatılsın mı?");
    order.change().enter({{"STATUS", "Pasif"}}).save();
    ASSERT_THAT(rows("SELECT I.DQUANTITY, I.STATUS, O.STATUS FROM ORDERSITEM I JOIN ORDERS O ON O.RECEIPTID = "
                     "I.RECEIPTID"),
                ElementsAre("0|3|3"));
    tickets.change().enter({{"ADDRESS", "Fabrika"}}).press("F7");
    EXPECT_FALSE(tickets.editing());
    EXPECT_THAT(rows("SELECT ROOT FROM ORDERSTRANS"), ElementsAre("4101"));
    EXPECT_THAT(rows("SELECT I.DQUANTITY, I.STATUS, O.STATUS FROM ORDERSITEM I JOIN ORDERS O ON O.RECEIPTID = "
                     "I.RECEIPTID"),
                ElementsAre("0|3|3"));
}

/// By keys: the order line in focus is the choice of the button, and a list with none asks before it closes.
TEST_F(Weighbridge, TheOrderLineInFocusIsChosenByTheButton) {
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", QDate::currentDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KAGIT", 20000, 2.5});
    ASSERT_FALSE(order.save().editing());
    order.close();

    CardDriver tickets = openCard("frmKantarTakip", 4101);
    tickets.add().fill("edtPlaka", "35 KV 350");
    whenShown("TfrmOrderSelection",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "CARDNO").click("BtnTamam"); });
    tickets.click("peSorgu");
    EXPECT_EQ(tickets["STOCKID"].AsInteger(), firm::Paper);
    EXPECT_EQ(tickets["PRICE"].AsFloat(), 2.5);

    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERSITEM SET STATUS = 3");
    }
    answer(Yes).to("Herhangi bir seçim yapılmadı");
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.click("BtnTamam"); });
    tickets.click("peSorgu");
    EXPECT_EQ(tickets["STOCKID"].AsInteger(), firm::Paper) << "nothing was chosen";
}

TEST_F(Weighbridge, ABuildThatFailsLeavesTheDispatchAsItWas) {
    CardDriver tickets = weighedIn(8000);
    tickets.change();
    weigh(23000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    tickets.change().press("F7");
    const QStringList before = rows("SELECT RECEIPTID, TOTAL FROM DELIVERY");
    ASSERT_EQ(before.size(), 1);

    // The print rebuilds the dispatch; what fails half way takes nothing of the old one with it.
    db().execute("UPDATE STOCKSCALES SET STOCKID = 0");
    tickets.toList().goTo("STOCKSCALESID", tickets["STOCKSCALESID"].value());
    expectMessage("stok seçilmemiş");
    tickets.press("F12");
    EXPECT_EQ(rows("SELECT RECEIPTID, TOTAL FROM DELIVERY"), before);
    EXPECT_EQ(onHand("KAGIT"), 200 - 15000);
    EXPECT_EQ(count("DELIVERYITEM"), 1);
}

TEST_F(Weighbridge, AnOperatorCannotEnterATruckBeforeOneEnteredLater) {
    insert("STOCKSCALES", {{"STOCKSCALESID", 90},
                           {"CARSSCALESID", 0},
                           {"STATUS", Closed},
                           {"INDATETIME", QDateTime(QDate::currentDate().addDays(1), QTime(8, 0))}});
    deny(4101, 999999);
    CardDriver tickets = openCard("frmKantarTakip", 4101);
    EXPECT_TRUE(tickets.edit("edtSTARTWEIGHT").Properties.ReadOnly) << "weights come from the scale only";
    tickets.add().fill("edtPlaka", "35 KV 350");
    tickets.enter({{"STOCKNO", "KAGIT"}, {"ADDRESS", "Liman"}});
    expectMessage("Bu Giriş Tarih - Saatten sonra giriş yapılmış");
    tickets.save();
    EXPECT_EQ(count("STOCKSCALES"), 1);
}

TEST_F(Weighbridge, ATicketWhoseDispatchWentOutIsNotDeleted) {
    CardDriver tickets = weighedIn(8000);
    tickets.change();
    weigh(23000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    tickets.change().press("F7");
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE DELIVERY SET EDESGUID = '6b1c3f0e-2d1a-4c55-9d7e-1f2a3b4c5d6e'");
    }
    answer(Yes).to("Silmek");
    expectMessage("e-belge olarak gönderilmiş");
    tickets.remove();
    EXPECT_EQ(count("STOCKSCALES"), 1);
    EXPECT_EQ(count("DELIVERY"), 1);
    EXPECT_EQ(count("STOCKSCALESTMP"), 0);
}

/// The invoice holds the dispatch as it took it: the ticket can neither rebuild it nor take it with it.
TEST_F(Weighbridge, ATicketWhoseDispatchWasInvoicedIsNeitherSavedAgainNorDeleted) {
    CardDriver tickets = weighedOut();
    tickets.change().press("F7");
    const int dispatch = tickets["DRECEIPTID"].AsInteger();
    ASSERT_GT(dispatch, 0);
    DocumentDraft invoice{.kind = 101};
    invoice.header = {{"ACTID", firm::Customer},
                      {"TRANSDATE", ServerDate()},
                      {"RECEIPTTYPE", firm::typeOf(101)},
                      {"DEPOTID", firm::MainDepot},
                      {"PAYMENTTYPE", 5000},
                      {"CURRCODE", session().SystemDoviz},
                      {"CURREXC", 1}};
    invoice.lines = {{{"STOCKID", 43}, {"QUANTITY", 15000}, {"PRICE", 1.2}, {"DEPOTID", firm::MainDepot}}};
    invoice.links.push_back(
        {"DELIVERYTRANS", {{{"RECEIPTID", dispatch}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 15000}}}});
    saveDocument(invoice);
    const auto stored = [] {
        return rows("SELECT RECEIPTID, TOTAL FROM DELIVERY") + rows("SELECT ITEMNO, PRICE FROM DELIVERYITEM") +
               rows("SELECT ROOT, RECEIPTID, QUANTITY FROM DELIVERYTRANS") +
               rows("SELECT SHIPPING, DRECEIPTID FROM STOCKSCALES") + QStringList{QString::number(onHand("KAGIT"))};
    };
    const QStringList before = stored();

    expectMessage("İrsaliye Faturalaşmış.");
    tickets.change().enter({{"SHIPPING", "250"}}).save();
    EXPECT_EQ(stored(), before) << "the dispatch gained no shipping line";
    expectMessage("İrsaliye Faturalaşmış.");
    tickets.press("F7");
    EXPECT_EQ(stored(), before) << "nor does the key that builds it";
    answer(Yes).to("Vazgeçmek");
    tickets.click("BTNVazgec");

    answer(Yes).to("Silmek");
    expectMessage("İrsaliye Faturalaşmış. Silemezsiniz");
    tickets.remove();
    EXPECT_EQ(stored(), before) << "the invoice's link still names its dispatch";
    EXPECT_EQ(count("STOCKSCALES"), 1);
}

TEST_F(Weighbridge, ADeletedTicketIsKeptWholeWithWhereItWasDeleted) {
    CardDriver tickets = weighedIn(8000);
    answer(Yes).to("Silmek");
    tickets.remove();
    EXPECT_EQ(count("STOCKSCALES"), 0);
    EXPECT_THAT(rows("SELECT STARTWEIGHT, FIRSTSCALEWHERE, LASTSCALEWHERE FROM STOCKSCALESTMP"),
                ElementsAre("8000|T|E"));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM STOCKSCALESTMP WHERE INSERTUSERID = USERID AND MACHINENAME <> '' AND "
                     "DELETEDATE IS NOT NULL"),
                ElementsAre("1"));
}

/// The templates printed, each with its printer.
struct TemplatePrinter : RecordPrinter {
    inline static QStringList printed;
    void chooseAndPrint(const PrintRequest&) override {}
    void printAtOnce(const PrintRequest&, const QString&, bool) override {}
    void printTemplate(const PrintRequest& request, const QString& fileName) override {
        printed << fileName + "|" + request.printerName;
    }
};

TEST_F(Weighbridge, ADispatchPrintsOnThePrinterThatTheDefinitionsPageShowsAndIsCounted) {
    CardDriver tickets = weighedOut();
    TemplatePrinter::printed.clear();
    const auto connection = recordPrinter.connectFor<TemplatePrinter>();
    auto& box = tickets.as<Form>().get<TupImageComboBox>("cbIrs2Print");
    box.Properties.setItems({{"Sevkiyat", "Sevkiyat"}});
    box.setEditValue("Sevkiyat");
    for (int time = 0; time < 2; ++time) {
        answer(Yes).to("Yazdırılsın");
        tickets.press("F12");
    }
    EXPECT_THAT(TemplatePrinter::printed, ElementsAre("YZIRSALIYE02.fr3|Sevkiyat", "YZIRSALIYE02.fr3|Sevkiyat"));
    EXPECT_THAT(rows("SELECT PRINTCOUNTIRS2, ISNULL(PRINTCOUNTIRS1, 0) FROM STOCKSCALES"), ElementsAre("2|0"));
}

TEST_F(Weighbridge, AScaleThatCannotBeTrustedGivesNoWeight) {
    CardDriver tickets = openCard("frmKantarTakip", 4101);
    tickets.add().fill("edtPlaka", "35 KV 350");
    tickets.enter({{"STOCKNO", "KAGIT"}, {"ADDRESS", "Liman"}});
    send("ST,0A1250kg\x03");
    EXPECT_THAT(tickets.text("lblKantarDurum").toStdString(), HasSubstr("okunamayan"));
    expectMessage("okunamayan");
    tickets.click("btnIlkTartim");
    EXPECT_EQ(tickets["STARTWEIGHT"].AsFloat(), 0);

    send("ST,00");
    EXPECT_TRUE(QTest::qWaitFor([&] { return tickets.text("lblKantarDurum").contains("tamamlanmadı"); }, 10000));
    expectMessage("tamamlanmadı");
    tickets.click("btnIlkTartim");

    weigh(9000);
    ::close(std::exchange(scale, -1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tickets.text("lblKantarDurum").contains("kesildi"); }, 10000));
    expectMessage("kesildi");
    tickets.click("btnIlkTartim");
    EXPECT_EQ(tickets["STARTWEIGHT"].AsFloat(), 0) << "no weight from a line that was pulled out";
}

TEST_F(Weighbridge, InvoicingMakesAnInvoiceWithItsShippingLine) {
    setSwitch("YESNO_FATURALASTIR");
    CardDriver tickets = weighedIn(8000);
    tickets.change().enter({{"SHIPPING", "250"}});
    weigh(20000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    tickets.change().press("F7");
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM INVOICE"), ElementsAre("101"));
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, PRICE FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre("1|12000|1.2", "2|1|250"));
    // Marked as lines typed on the invoice screen are: the paper's by its price type, open, counted once in the
    // budgets and taxed by rate; the shipping line, of no card, open and counted once.
    EXPECT_THAT(rows("SELECT STOCKPRICETYPEID, STATUS, OTVRATE, MULTIPLIER FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre("51|2|1|1", "0|2|0|1"));
    EXPECT_EQ(count("DELIVERY"), 0);
    EXPECT_EQ(balanceOf("120.001"), rows("SELECT TOTAL FROM INVOICE").value(0).toDouble())
        << "the invoice is posted to the account";
    // Posted as a cash sale at the counter is: its goods and its account's debt under the retail sale's movement type.
    const auto movements = [] {
        return rows("SELECT 'S', ROOT, TRANSTYPE, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT IN (101, 201) UNION ALL "
                    "SELECT 'A', ROOT, TRANSTYPE, DEBIT, CREDIT FROM ACTTRANS ORDER BY 1");
    };
    const double total = rows("SELECT TOTAL FROM INVOICE").value(0).toDouble();
    EXPECT_THAT(movements(), ElementsAre(QString("A|101|3553|%1|0").arg(total), "S|101|3553|0|12000"));

    // Turned round, the goods come in on a purchase invoice, posted the same way.
    tickets.change().click("edtTRANSGC");
    tickets.save();
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM INVOICE"), ElementsAre("201"));
    EXPECT_THAT(movements(), ElementsAre(QString("A|201|3553|0|%1").arg(total), "S|201|3553|12000|0"));
}

/// The paper's special consumption tax, by a rate or by an amount a kilo, and what an invoice of the 15 tons at 1.2
/// charges for it: its total and tax, and its line's rate, tax, whether the tax goes by the rate, and VAT.
struct PaperTax {
    const char* name;
    const char* column;
    double value;
    const char* charged;
};

class TaxedPaper : public Weighbridge, public testing::WithParamInterface<PaperTax> {};

// The ticket's invoice charges the tax as an invoice of the same paper typed by hand does: by the stock's rate, or by
// its amount a kilo at the rate that the amount comes to of the line.
TEST_P(TaxedPaper, TheTicketsInvoiceChargesItAsAnInvoiceTypedByHand) {
    db().execute(QString("UPDATE STOCK SET %1 = :VALUE WHERE STOCKID = :ID").arg(GetParam().column), GetParam().value,
                 firm::Paper);
    setSwitch("YESNO_FATURALASTIR");
    CardDriver tickets = weighedOut();
    tickets.change().press("F7");
    whenShown("TfrmEldekiStokMiktarlari", [](Screen shortages) { shortages.close(); }); // the paper has gone
    const int typed = issue(101, "120.001", {{"KAGIT", 15000, 1.2}})["RECEIPTID"].AsInteger();
    const auto charged = [](int invoice) {
        return rows("SELECT I.TOTAL, I.TAXPRIVATESUM, L.TAXPRIVATE, L.TAXPRIVATETOTAL, L.OTVRATE, L.VATTOTAL FROM "
                    "INVOICE I JOIN INVOICEITEM L ON L.COMPANYID = I.COMPANYID AND L.RECEIPTID = I.RECEIPTID WHERE "
                    "I.RECEIPTID = :ID",
                    {invoice});
    };
    EXPECT_THAT(charged(tickets["DRECEIPTID"].AsInteger()), ElementsAre(GetParam().charged));
    EXPECT_EQ(charged(tickets["DRECEIPTID"].AsInteger()), charged(typed));
}

INSTANTIATE_TEST_SUITE_P(
    Taxes, TaxedPaper,
    testing::Values(PaperTax{"ByRate", "TAXPRIVATE", 10, "23760.00|1800.00|10.00|1800.00|1|3960.00"},
                    PaperTax{"ByTheKilo", "TAXPRIVATETOTAL", 0.25, "26100.00|3750.00|20.83|3750.00|0|4350.00"}),
    [](const testing::TestParamInfo<PaperTax>& info) { return std::string(info.param.name); });

TEST_F(Weighbridge, EditsOfAWeighedTicketAreLoggedAndTheQueryPageSumsTheDay) {
    CardDriver tickets = weighedIn(8000);
    tickets.change();
    weigh(23000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    tickets.change().enter({{"DESCRIPTION", "Islak yük"}}).save();
    // The first edit after both weighings also keeps the exit time as it was.
    const QStringList logged =
        rows("SELECT FIELDNAME, FIELDOLDVALUE, FIELDNEWVALUE FROM STOCKSCALESTMPV ORDER BY FIELDNAME");
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged[0], "DESCRIPTION||Islak yük");
    EXPECT_TRUE(logged[1].startsWith("OLDOUTDATETIME||")) << logged[1];

    tickets.focus("btnSorguIncele").click("btnSorguIncele");
    EXPECT_EQ(tickets.text("edtNET"), "15.000");
    EXPECT_THAT(tickets.rows("grdSorgu", {"PLAKA", "NET"}), ElementsAre("35 KV 350|15.000"));
    QStringList offered;
    for (const ChoiceItem& address : tickets.edit("cbSorguAdres").Properties.Items())
        offered << address.description;
    EXPECT_THAT(offered, testing::Contains("Liman Cad. 4 Alsancak")) << "an address saved since the window opened";
    GridView& list = tickets.grid("grdSorgu");
    ASSERT_THAT(list.grouping(), ElementsAre(&list.column("STOCKNAME")));
    EXPECT_EQ(list.summary(list.column("PLAKA"), Footer::Count).toInt(), 1);
    tickets.screenshot("weighbridge_query");
}

TEST_F(Weighbridge, ANewTicketTakesTheTypeInViewAndTheDefaultsOfItsVehicle) {
    insert("DOCUMENTTYPE", {{"ROOT", 4101}, {"DOCUMENTTYPEID", 5}, {"DOCUMENTTYPE", "KUM"}});
    CardDriver tickets = weighedOut();
    tickets.change();
    tickets["RECEIPTTYPE"] = 5;
    tickets.save();
    db().execute("UPDATE CARSSCALES SET SPECCODE2 = 'K2'");
    tickets.add();
    EXPECT_EQ(tickets["RECEIPTTYPE"].AsInteger(), 5);
    EXPECT_EQ(tickets.form().ActiveControl(), &tickets.control("edtPlaka"));
    tickets.fill("edtPlaka", "35 KV 350");
    EXPECT_EQ(tickets["STOCKID"].AsInteger(), 43);
    EXPECT_EQ(tickets["ADDRESS"].AsString(), "Liman Cad. 4 Alsancak");
    EXPECT_EQ(tickets["SPECCODE2"].AsString(), "K2");
}

TEST_F(Weighbridge, ThePlatePromptFindsTheTruckOnThePremisesAndTheBulkRunDispatchesIt) {
    CardDriver tickets = weighedIn(8000);
    expectMessage("Bu Plaka İçeride Kayıtlı");
    tickets.add().enter({{"STOCKNO", "KAGIT"}}).fill("edtPlaka", "35 KV 350");
    EXPECT_EQ(tickets["CARSSCALESID"].AsInteger(), 0);
    EXPECT_EQ(tickets["STOCKID"].AsInteger(), 0) << "what a vehicle brings is emptied with it";
    // F7 is this form's own key (save and dispatch), so the button cancels.
    answer(Yes).to("Vazgeçmek");
    tickets.click("BTNVazgec");
    ASSERT_FALSE(tickets.editing());

    whenShown("TfrmKantarTakipPlakaSor", [](Screen prompt) {
        prompt.screenshot("weighbridge_plate_prompt");
        prompt.press("Enter");
        EXPECT_TRUE(prompt.isOpen()) << "nothing chosen yet";
        prompt.fill("cbPlaka", "35 KV 350").click("Seç");
    });
    tickets.toList().press("F10");
    EXPECT_TRUE(tickets.editing());
    weigh(23000);
    expectMessage("Yazdırma");
    tickets.press("F9");
    EXPECT_EQ(count("STOCKSCALES"), 1);
    EXPECT_EQ(tickets["NET"].AsFloat(), 15000);

    tickets.toList().chooseFromMenu("dbgSorgula", "miTopluIrsaliye");
    EXPECT_EQ(count("DELIVERY"), 1);
    EXPECT_THAT(ownMovements(), ElementsAre());
}

TEST_F(Weighbridge, DefinitionsKeepTheirKindAndTheAddressBookCannotLoseARow) {
    CardDriver tickets = weighedIn(8000);
    EXPECT_THAT(rows("SELECT ADDRESS, VISIBLE FROM SCALESADDRESS"), ElementsAre("Liman Cad. 4 Alsancak|1"));
    tickets.close();

    Screen definitions = openCard("frmScalesTanim", 4130);
    auto& screen = definitions.as<TfrmUpEvrakTanim>();
    screen.SayfaGoster("DocumentType_4101");
    DataSet& types = screen.get<DataSet>("qryDocumentType_4101");
    types.Append();
    types["DOCUMENTTYPE"] = "HAFRİYAT";
    types["ROOT"] = 102;
    types.Post();
    EXPECT_THAT(rows("SELECT ROOT FROM DOCUMENTTYPE WHERE DOCUMENTTYPE = 'HAFRİYAT'"), ElementsAre("4101"));
    definitions.screenshot("weighbridge_definitions");

    screen.SayfaGoster("Addresses");
    DataSet& addresses = screen.get<DataSet>("qryAddresses");
    expectMessage("Adresi Silemezsiniz.");
    EXPECT_THROW(addresses.Delete(), Abort);
    addresses.Edit();
    addresses["ADDRESS"] = " ";
    expectMessage("Adresi Boşaltamazsınız");
    EXPECT_THROW(addresses.Post(), Abort);
    addresses.Cancel();
    EXPECT_EQ(count("SCALESADDRESS"), 1);
    definitions.screenshot("weighbridge_addresses");
}

TEST_F(Weighbridge, ADriverTypedOnTheTicketIsKeptForThePlateWithAValidIdentityNumber) {
    CardDriver tickets = weighedIn(8000);
    tickets.change();
    whenShown("TfrmSurucuSecimi", [this](Screen choice) {
        DataSet& drivers = *choice.grid("grdSurucu").dataSet();
        EXPECT_EQ(drivers["NAME"].AsString() + "/" + drivers["SURNAME"].AsString(), "Ali/Demir");
        drivers["TCNO"] = "12345678901";
        expectMessage("TCNO");
        EXPECT_THROW(drivers.Post(), Abort) << "no check digits";
        drivers["TCNO"] = "10000000146";
        choice.screenshot("weighbridge_drivers");
        choice.click("Tamam");
    });
    tickets.enter({{"DRIVER", "Ali Demir"}}).save();
    EXPECT_EQ(tickets["DRIVERTCNO"].AsString(), "10000000146");
    EXPECT_THAT(rows("SELECT NUMBERPLATE, TCNO, NAME, SURNAME FROM CARDRIVERS"),
                ElementsAre("35 KV 350|10000000146|Ali|Demir"));

    tickets.change();
    whenShown("TfrmSurucuSecimi", [](Screen choice) {
        DataSet& drivers = *choice.grid("grdSurucu").dataSet();
        EXPECT_EQ(drivers["NAME"].AsString(), "Ali Rıza Demir") << "three words go whole into the name";
        choice.close();
    });
    tickets.enter({{"DRIVER", "Ali Rıza Demir"}}).save();
    EXPECT_EQ(count("CARDRIVERS"), 1);
}

TEST_F(Weighbridge, AVehicleIsDefinedOnceWhateverItsLetterCase) {
    CardDriver tickets = weighedIn(8000);
    DataSet& vehicles = tickets.as<Form>().get<DataSet>("qryCarsScales");
    vehicles.Append();
    vehicles["NUMBERPLATE"] = "35 kv 350";
    expectMessage("'35 kv 350' zaten tanımlı.");
    EXPECT_THROW(vehicles.Post(), Abort);
    EXPECT_EQ(count("CARSSCALES"), 1);

    // A plate typed at the gate that is not known yet becomes a vehicle, if it fits.
    tickets.add();
    expectMessage("Plaka 10 Karakterden Fazla Olamaz");
    tickets.fill("edtPlaka", "06 ABC 1234");
    EXPECT_EQ(count("CARSSCALES"), 1);
    tickets.fill("edtPlaka", "06 abc 123");
    EXPECT_THAT(rows("SELECT NUMBERPLATE FROM CARSSCALES WHERE CARSSCALESID = :ID", {tickets["CARSSCALESID"].value()}),
                ElementsAre("06 ABC 123"));
    tickets.focus("grdCarsScales");
    tickets.screenshot("weighbridge_vehicles");
    tickets.press("Ctrl+Del");
    EXPECT_EQ(count("CARSSCALES"), 2) << "a vehicle is not deleted from its list";
}

} // namespace
} // namespace kavrel
