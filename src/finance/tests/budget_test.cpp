#include "core/lists/list_menu.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_withdraw.h"
#include "finance/budget/budget_realisation.h"
#include "finance/budget/request_budgets.h"
#include "platform/data/query.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/announcements.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A budget of the purchasing department for the year, split over November and December.
class Budgets : public TradingTest {
protected:
    static constexpr int Purchasing = 5, November = 611, December = 612;

    Budgets() {
        const int year = ServerDate().year();
        for (const auto& [id, month, name] : {std::tuple{November, 11, "Kasım"}, {December, 12, "Aralık"}}) {
            const QDate start(year, month, 1);
            insert("GLBPERIOD", {{"GLBPERIODID", id},
                                 {"GLBPERIODNO", QString::number(month)},
                                 {"GLBPERIODNAME", name},
                                 {"STARTDATE", QDateTime(start, {})},
                                 {"FINISHDATE", QDateTime(start.addMonths(1).addDays(-1), {})},
                                 {"STATUS", 2}});
        }
        insert("DEPARTMAN", {{"DEPARTMANID", Purchasing}, {"DEPARTMANNAME", "Satınalma"}, {"STATUS", 2}});
    }

    static QString day(int month, int dayOfMonth) {
        return QDate(ServerDate().year(), month, dayOfMonth).toString("dd.MM.yyyy");
    }

    /// Entered through the budget screen: 1.000 for the year, 400 of it in November and 600 in December.
    static CardDriver enterBudget() {
        CardDriver budgets = openCard("frmBUDGET", 776);
        budgets.add().enter({{"BUDGETNO", "B1"},
                             {"BUDGETNAME", "Kırtasiye"},
                             {"BUDGETTYPE", "Departman Gider Bütçesi"},
                             {"DEPARTMANID", "Satınalma"},
                             {"STARTDATE", day(1, 1)},
                             {"ENDDATE", day(12, 31)}});
        budgets.addRow("grdBudgetPeriod", {{"GLBPERIODID", "Kasım"}, {"CURRTOTAL", "400"}});
        budgets.addRow("grdBudgetPeriod", {{"GLBPERIODID", "Aralık"}, {"CURRTOTAL", "600"}});
        EXPECT_FALSE(budgets.save().editing()) << "The budget was not saved.";
        return budgets;
    }

    /// Realised, reserved and remaining.
    static QStringList figures() {
        return rows("SELECT TOTALACTUAL, TOTALREZERVE, REMTOTAL, CURRTOTALACTUAL FROM BUDGET");
    }
    static QStringList byPeriod() {
        return rows("SELECT GLBPERIODID, TOTAL, TOTALACTUAL FROM BUDGETPERIOD ORDER BY ITEMNO");
    }
};

TEST_F(Budgets, TheRealisationIsTheSumOfTheDocumentsAfterEverySaveEditAndDelete) {
    enterBudget();
    EXPECT_THAT(rows("SELECT TOTAL, CURRTOTAL, REMTOTAL FROM BUDGET"), ElementsAre("1000|1000|1000"));
    // The pen is an item of the budgets, which the supplier's address of no country realises.
    insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "SPECCODE6"}, {"ITEMNO", 1}, {"CODE", "BÜTÇE"}});
    db().execute("UPDATE STOCK SET SPECCODE6 = 'BÜTÇE' WHERE STOCKID = :ID", firm::Pen);
    insert("GLBADDRESS", {{"CARDID", firm::Supplier}, {"GLBADDRESSID", 40}});
    const auto items = [] { return rows("SELECT STOCKID, QUANTITYACTUAL, TOTALACTUAL FROM BUDGETITEM"); };

    auto invoice = draft(201, "320.001", {}, {{"TRANSDATE", day(12, 1)}});
    invoice.grid("DBGDetail").column("BUDGETNO").Visible = true; // the user shows the column of the budgets
    enterLine(invoice, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}}});
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_THAT(figures(), ElementsAre("60|0|940|60"));
    EXPECT_THAT(byPeriod(), ElementsAre("611|400|0", "612|600|60"));
    EXPECT_THAT(items(), ElementsAre("41|10|60"));

    invoice.change();
    invoice.clickCell("DBGDetail", 0, "QUANTITY").type("20\t");
    invoice.save();
    EXPECT_THAT(figures(), ElementsAre("120|0|880|120")) << "the edit replaces what the invoice realised";

    answer(Yes).to("Kaydı Silmek");
    invoice.remove();
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0")) << "a deleted invoice takes its amounts out";
    EXPECT_THAT(byPeriod(), ElementsAre("611|400|0", "612|600|0"));
    EXPECT_THAT(items(), IsEmpty()) << "an item that nothing realises any more goes";

    // Deleted by code, the same invoice leaves the budget as the screen's delete leaves it.
    invoice.add().enter({{"ACTNO", "320.001"}, {"TRANSDATE", day(12, 1)}});
    enterLine(invoice, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}}});
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_THAT(figures(), ElementsAre("60|0|940|60"));
    EXPECT_THAT(items(), ElementsAre("41|10|60"));
    withdrawDocument({.kind = 201, .id = invoice["RECEIPTID"].AsInteger(), .formCode = 201});
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0"));
    EXPECT_THAT(byPeriod(), ElementsAre("611|400|0", "612|600|0"));
    EXPECT_THAT(items(), IsEmpty());
}

TEST_F(Budgets, AnOrderLineMovedToAnotherBudgetGivesTheFirstWhatItHeld) {
    for (const auto& [id, number] : {std::pair{1, "B1"}, {2, "B2"}})
        insert("BUDGET", {{"BUDGETID", id},
                          {"BUDGETNO", number},
                          {"BUDGETTYPE", 6401},
                          {"DEPARTMANID", Purchasing},
                          {"STATUS", 2},
                          {"STARTDATE", QDateTime(QDate(ServerDate().year(), 1, 1), {})},
                          {"ENDDATE", QDateTime(QDate(ServerDate().year(), 12, 31), {})},
                          {"CURRCODE", "TL"},
                          {"TOTAL", 1000},
                          {"CURRTOTAL", 1000}});
    const auto reserved = [] { return rows("SELECT TOTALREZERVE, REMTOTAL FROM BUDGET ORDER BY BUDGETID"); };
    CardDriver order = openCard("frmOrders", 203);
    order.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", day(12, 31)}});
    order.grid("DBGDetail").column("BUDGETNO").Visible = true;
    enterLine(order, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}}});
    EXPECT_FALSE(order.save().editing());
    EXPECT_THAT(reserved(), ElementsAre("60|940", "|")) << "an open order line holds its amount";

    order.change().clickCell("DBGDetail", 0, "BUDGETNO").type("B2\t");
    EXPECT_FALSE(order.save().editing());
    EXPECT_THAT(reserved(), ElementsAre("0|1000", "60|940"));
}

TEST_F(Budgets, OpeningABudgetFromItsListOrFromAnotherScreenWorksOutWhatItRealised) {
    CardDriver budgets = enterBudget();
    const auto stale = [] { db().execute("UPDATE BUDGET SET TOTALACTUAL = 70, REMTOTAL = 930"); };
    stale();
    budgets.goTo("BUDGETNO", "B1").command("DetayAc");
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0"));

    stale();
    const Owned<> opened =
        OpenCardFormByKey(nullptr, "frmBUDGET", "BUDGETID", true, db().scalar("SELECT BUDGETID FROM BUDGET"));
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0"));
}

TEST_F(Budgets, APeriodCountsWhatIsLeftOfItsInvoicesWhateverTheirMultipliers) {
    enterBudget();
    auto invoice = draft(201, "320.001", {}, {{"TRANSDATE", day(12, 1)}});
    invoice.grid("DBGDetail").column("BUDGETNO").Visible = true;
    enterLine(invoice, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}}});
    EXPECT_FALSE(invoice.save().editing());
    // Four of the pens were delivered back, and the line no longer counts in the budget's own figures.
    seedDocuments([&] { db().execute("UPDATE INVOICEITEM SET DQUANTITY = 4, MULTIPLIER = 0"); });
    budgetRealisations->dnUpdateBudget(db().scalar("SELECT BUDGETID FROM BUDGET").toInt());
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0"));
    EXPECT_THAT(byPeriod(), ElementsAre("611|400|0", "612|600|36"));
}

/// Request 1 of 10 November has three lines on budget 9: 200 whose offer was ordered for 150, dispatched and invoiced
/// for 120 on 5 December; 100 ordered for 80 on 20 November and invoiced for nothing; 50 that went nowhere.
/// Request 2 was cancelled.
class RequestBudgetsTest : public Budgets {
protected:
    static constexpr int Budget = 9, Request = 1;

    RequestBudgetsTest() {
        const auto on = [](int month, int dayOfMonth) {
            return QDateTime(QDate(ServerDate().year(), month, dayOfMonth), {});
        };
        for (const auto& [id, status] : {std::pair{Request, 2}, {2, 4}})
            insert("REQUEST", {{"RECEIPTID", id}, {"TRANSTYPE", 322}, {"TRANSDATE", on(11, 10)}, {"STATUS", status}});
        for (const auto& [request, item, total] : {std::tuple{1, 1, 200}, {1, 2, 100}, {1, 3, 50}, {2, 1, 999}})
            insert("REQUESTITEM", {{"RECEIPTID", request}, {"ITEMNO", item}, {"TOTAL", total}, {"BUDGETID", Budget}});
        const auto link = [](const char* table, int id, int item, int root, int rootId, int rootItem) {
            insert(table, {{"RECEIPTID", id},
                           {"ITEMNO", item},
                           {"TRANSITEMNO", item},
                           {"ROOT", root},
                           {"ROOTID", rootId},
                           {"ROOTRECEIPTITEMNO", rootItem}});
        };
        link("REQUESTTRANS", 1, 1, 213, 31, 1);
        link("REQUESTTRANS", 1, 2, 213, 31, 2);
        link("REQUESTTRANS", 2, 1, 213, 31, 3);
        for (int item = 1; item <= 3; ++item)
            link("PURCHTRANS", 31, item, 203, 41, item);
        insert("ORDERS", {{"RECEIPTID", 41}, {"TRANSTYPE", 203}, {"TRANSDATE", on(11, 20)}, {"STATUS", 2}});
        for (const auto& [item, total] : {std::pair{1, 150}, {2, 80}, {3, 500}})
            insert("ORDERSITEM", {{"RECEIPTID", 41}, {"ITEMNO", item}, {"TOTAL", total}});
        for (int item = 1; item <= 2; ++item) {
            link("ORDERSTRANS", 41, item, 202, 51, item);
            link("DELIVERYTRANS", 51, item, 201, 61, item);
        }
        insert("INVOICE", {{"RECEIPTID", 61}, {"TRANSTYPE", 201}, {"TRANSDATE", on(12, 5)}, {"STATUS", 2}});
        for (const auto& [item, total] : {std::pair{1, 120}, {2, 0}})
            insert("INVOICEITEM", {{"RECEIPTID", 61}, {"ITEMNO", item}, {"TOTAL", total}});
    }

    static void budgetIn(const QString& currency) {
        db().execute("DELETE FROM BUDGET; DELETE FROM BUDGETPERIOD");
        insert("BUDGET", {{"BUDGETID", Budget}, {"BUDGETNO", "T1"}, {"CURRCODE", currency}, {"CURRTOTAL", 1000}});
        for (const auto& [item, period] : {std::pair{1, November}, {2, December}})
            insert("BUDGETPERIOD", {{"BUDGETID", Budget}, {"ITEMNO", item}, {"GLBPERIODID", period}});
    }
    static QStringList realised() {
        return rows("SELECT 0, TOTALACTUAL, CURRTOTALACTUAL FROM BUDGET UNION ALL SELECT GLBPERIODID, TOTALACTUAL, "
                    "CURRTOTALACTUAL FROM BUDGETPERIOD ORDER BY 1");
    }
};

TEST_F(RequestBudgetsTest, ARequestLineRealisesItsInvoiceElseItsOrderInTheBudgetsCurrencyWhenThereIsARate) {
    const struct {
        const char* currency;
        QStringList realised;
        double remaining;
    } cases[] = {
        {"USD", {"0|200|5", "611|80|2", "612|120|3"}, 1000 - (5 - 350 / firm::UsdRate)},
        {"EUR", {"0|200|0", "611|80|0", "612|120|0"}, 1000 - (0 - 350)},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.currency);
        budgetIn(one.currency);
        UpdateButce(Budget);
        EXPECT_EQ(realised(), one.realised);
        EXPECT_DOUBLE_EQ(GetKalanButce(Request, Budget, {}), one.remaining);
    }
    EXPECT_EQ(GetKalanButce(Request, 0, {}), 0);
    EXPECT_EQ(GetKalanButce(Request, 77, {}), 0) << "no such budget";
}

TEST_F(RequestBudgetsTest, APurchaseInvoiceOfRequestsBringsTheirBudgetsUpToDateWhileTheRequestsCheckBudgets) {
    budgetIn("USD");
    setSwitch("YESNO_BUTCEONAYKONTROL", false);
    openCard("frmSatinalmaTalepleri", 322).close();
    auto invoice = draft(201, "320.001", {}, {});
    auto& document = dynamic_cast<TfrmFISPARAMIKTARCLASS&>(invoice.card());
    document.UpdateButce(201, 61, false, true);
    EXPECT_EQ(realised().front(), "0||") << "the request screens check no budgets";

    setSwitch("YESNO_BUTCEONAYKONTROL");
    openCard("frmSatinalmaTalepleri", 322).close();
    document.UpdateButce(201, 61, true, true);
    EXPECT_EQ(realised().front(), "0||") << "asked to leave them";
    document.UpdateButce(201, 61, false, true);
    EXPECT_EQ(realised().front(), "0|200|5");
}

TEST_F(Budgets, ALineOnABudgetCountsByTheDeliveryAddressWhichADocumentOnNoneDoesNotRead) {
    enterBudget();
    insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "SPECCODE6"}, {"ITEMNO", 1}, {"CODE", "BÜTÇE"}});
    db().execute("UPDATE STOCK SET SPECCODE6 = 'BÜTÇE' WHERE STOCKID = :ID", firm::Pen);
    insert("GLBADDRESS",
           {{"CARDID", firm::Supplier}, {"GLBADDRESSID", 40}, {"COUNTRY", "Almanya"}, {"SPECCODE1", "K1"}});
    int addressReads = 0;
    db().observeEmittedSql([&](const QString& text) {
        addressReads += text.startsWith(R"(SELECT _t1."COUNTRY", _t1."SPECCODE1" FROM dbo."GLBADDRESS")");
    });
    const auto buy = [&](bool onTheBudget) {
        auto invoice = draft(201, "320.001", {}, {{"TRANSDATE", day(12, 1)}});
        invoice["DELIVERYADDRESSID"] = 40;
        invoice.grid("DBGDetail").column("BUDGETNO").Visible = true;
        enterLine(invoice, onTheBudget ? TradeLine{"KALEM", 10, 6, {{"BUDGETNO", "B1"}}} : TradeLine{"KALEM", 10, 6});
        addressReads = 0;
        EXPECT_FALSE(invoice.save().editing());
        return addressReads;
    };
    EXPECT_EQ(buy(true), 2) << "to register the line's stock, and to count the budget again";
    EXPECT_THAT(rows("SELECT STOCKID, COUNTRY, SPECCODE1 FROM BUDGETITEM"), ElementsAre("41|Almanya|K1"));
    EXPECT_THAT(figures(), ElementsAre("60|0|940|60"));
    EXPECT_EQ(buy(false), 0) << "no line carries a budget";
    db().observeEmittedSql({});
    EXPECT_THAT(figures(), ElementsAre("60|0|940|60"));
}

TEST_F(Budgets, ThePeriodsOverADocumentsDateAreCountedOnceUntilAnotherWorkstationChangesThem) {
    int periodCounts = 0;
    db().observeEmittedSql([&](const QString& text) { periodCounts += text.contains(R"(count(_t1."GLBPERIODID"))"); });
    const auto buy = [&] {
        auto invoice = draft(201, "320.001", {{"KALEM", 1}}, {{"TRANSDATE", day(12, 1)}});
        periodCounts = 0;
        const bool refused = invoice.save().editing();
        return std::pair(refused, periodCounts);
    };
    EXPECT_EQ(buy(), std::pair(false, 1));
    EXPECT_EQ(buy(), std::pair(false, 0)) << "the periods stay as they were";

    sql::Connection other(db().address());
    const quint64 mark = db().rowsChangeMark({"GLBPERIOD"});
    other.execute("INSERT INTO GLBPERIOD (COMPANYID, CPERIODID, GLBPERIODID, GLBPERIODNO, STARTDATE, FINISHDATE) "
                  "SELECT COMPANYID, CPERIODID, 613, 'A', STARTDATE, FINISHDATE FROM GLBPERIOD WHERE GLBPERIODID = :ID",
                  December);
    changedMark(db(), {"GLBPERIOD"}, mark);
    expectMessage("Birden fazla dönem");
    EXPECT_EQ(buy(), std::pair(true, 1)) << "two periods over the date";
    db().observeEmittedSql({});
    EXPECT_EQ(count("INVOICE"), 2);
}

/// An income slip of an account registers its expense items under the country that its header names, whatever the
/// account's delivery address says, since its lines realise them under that country alone.
TEST_F(Budgets, AnIncomeSlipsItemIsRegisteredAndRealisedUnderTheCountryOfItsHeader) {
    enterBudget();
    const Value budget = db().scalar("SELECT BUDGETID FROM BUDGET");
    db().execute("UPDATE EXPREV SET SPECCODE2 = 'BÜTÇE' WHERE EXPREVID = :ID", firm::Rent);
    insert("GLBADDRESS",
           {{"CARDID", firm::Supplier}, {"GLBADDRESSID", 40}, {"COUNTRY", "Almanya"}, {"SPECCODE1", "K1"}});
    insert("EXPREVRECEIPT", {{"RECEIPTID", 70},
                             {"TRANSTYPE", 802},
                             {"TRANSDATE", QDateTime(QDate(ServerDate().year(), 12, 1), {})},
                             {"STATUS", 2},
                             {"ACTID", firm::Supplier},
                             {"DELIVERYADDRESSID", 40},
                             {"COUNTRY", "Almanya"}});
    insert("EXPREVRECEIPTITEM", {{"RECEIPTID", 70},
                                 {"ITEMNO", 1},
                                 {"EXPREVID", firm::Rent},
                                 {"BUDGETID", budget},
                                 {"QUANTITY", 1},
                                 {"NETPRICE", 100},
                                 {"MULTIPLIER", 1}});
    TupQuery header("SELECT * FROM EXPREVRECEIPT"), lines("SELECT * FROM EXPREVRECEIPTITEM");
    QStringList budgets;
    dnUpdateBudgetImport(802, budgets, &lines, true, &header);
    dnUpdateBudget(802, budgets, &header, false);
    EXPECT_THAT(rows("SELECT EXPREVID, COUNTRY, ISNULL(SPECCODE1, ''), TOTALACTUAL FROM BUDGETITEM"),
                ElementsAre("91|Almanya||100"));
}

TEST_F(Budgets, AGeneralVoucherRealisesWhatItsLinesBookOnABudget) {
    enterBudget();
    CardDriver slip = openCard("frmGenelFis", 852);
    slip.add().enter({{"TRANSDATE", day(12, 1)}});
    slip.grid("DBGDetail").column("BUDGETNO").Visible = true;
    slip.addLine({{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "100"}})
        .addLine({{"TRANSCODE", "Cari"}, {"CARDNO", "320.001"}, {"CREDIT", "100"}, {"BUDGETNO", "B1"}})
        .save();
    EXPECT_THAT(figures(), ElementsAre("100|0|900|100"));

    slip.change().clickCell("DBGDetail", 0, "DEBIT").type("150\n");
    slip.clickCell("DBGDetail", 1, "CREDIT").type("150\n");
    slip.save();
    EXPECT_THAT(figures(), ElementsAre("150|0|850|150")) << "the edit replaces what the voucher realised";

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0"));
}

TEST_F(Budgets, ARequestIsCheckedAgainstWhatRemainsOfItsBudgetWhichItHoldsUntilItGoes) {
    setSwitch("YESNO_BUTCEONAYKONTROL");
    insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENAME", "Ayşe Kaya"}, {"DEPARTMANID", Purchasing}, {"STATUS", 2}});
    session().EmployeeId = 7;
    CardDriver budget = enterBudget();
    const QString tomorrow = ServerDate().addDays(1).toString("dd.MM.yyyy");

    CardDriver requests = openCard("frmSatinalmaTalepleri", 322);
    requests.add();
    for (int check = 0; check < 2; ++check) // the line, and the save
        expectMessage("Kalan Bütçeniz  : 1.000,00");
    enterLine(requests, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}, {"REQUIREDDATE", tomorrow}}});
    EXPECT_FALSE(requests.save().editing());
    EXPECT_THAT(figures(), ElementsAre("0|60|940|0")) << "the open request holds its part";

    requests.add();
    for (int check = 0; check < 2; ++check)
        expectMessage("Fark : 110,00 TL Bütçenizi Aştınız");
    enterLine(requests, {"DEFTER", 70, 15, {{"BUDGETNO", "B1"}, {"REQUIREDDATE", tomorrow}}});
    EXPECT_FALSE(requests.save().editing());
    EXPECT_THAT(rows("SELECT H.OFFBUDGET, I.OFFBUDGETED FROM REQUEST H JOIN REQUESTITEM I ON I.RECEIPTID = H.RECEIPTID "
                     "ORDER BY H.RECEIPTID"),
                ElementsAre("0|0.00", "1|110.00"));
    EXPECT_THAT(figures(), ElementsAre("0|1110|-110|0"));
    requests.screenshot("request_off_budget");

    answer(Yes).to("Kaydı Silmek");
    requests.goTo("RECEIPTNO", "322-00001").remove();
    EXPECT_THAT(figures(), ElementsAre("0|1050|-50|0")) << "a deleted request holds nothing";

    budget.toList().click("DETAY");
    budget.click("Bütçe Hareketleri").screenshot("budget_movements");
    EXPECT_THAT(budget.rows("grdBudgetReserved", {"TIP", "RECEIPTNO", "TOTAL"}),
                ElementsAre("Talep|322-00002|1.050,00"));
    budget.click("Dönem Bilgileri").screenshot("budget_periods");

    // Deleted by code, the other request gives back what it held, as the screen's delete does.
    withdrawDocument({.kind = 322, .id = db().scalar("SELECT RECEIPTID FROM REQUEST").toInt(), .formCode = 322});
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0"));
}

TEST_F(Budgets, TheScreenKeepsItsAmountsAndTargetsInStepAndRefusesWhatIsUsed) {
    CardDriver budgets = enterBudget();
    budgets.change();
    budgets.addRow("grdBudgetTrans", {{"TRANSDATE", day(12, 1)}, {"BUDGETTRANSTYPE", "Bütçe Kısma"}, {"TOTAL", "100"}});
    budgets.addRow("grdBudgetTrans", {{"TRANSDATE", day(12, 2)}, {"BUDGETTRANSTYPE", "İlave Bütçe"}, {"TOTAL", "40"}});
    budgets.enter({{"CURREXC", "2"}});
    EXPECT_THAT(budgets.rows("grdBudgetPeriod", {"TOTAL"}), ElementsAre("800,00", "1.200,00"))
        << "a new rate gives each period its local amount";

    // A stock target needs the special code of budgets, which the company defines.
    const QString warning = "olması gereken BÜTÇE tanımı bulunamadı";
    expectMessage(warning);
    budgets.addRow("grdBudgetStock", {{"STOCKNO", "KALEM"}, {"QUANTITY", "10"}, {"PRICE", "6"}});
    expectMessage(warning);
    EXPECT_TRUE(budgets.save().editing()) << "nothing is written without it";
    insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "SPECCODE6"}, {"ITEMNO", 1}, {"CODE", "BÜTÇE"}});
    EXPECT_FALSE(budgets.save().editing());
    EXPECT_THAT(rows("SELECT SPECCODE6 FROM STOCK WHERE STOCKID = :ID", {firm::Pen}), ElementsAre("BÜTÇE"));
    EXPECT_THAT(rows("SELECT STOCKID, TOTAL FROM BUDGETITEM"), ElementsAre("41|60"));
    EXPECT_THAT(rows("SELECT ADDITIONTOTAL, REMTOTAL FROM BUDGET"), ElementsAre("-60|1940"));
    // A target's amount gives its price, cut to the kuruş.
    budgets.change().clickCell("grdBudgetStock", 0, "TOTAL").type("6,66\n");
    EXPECT_THAT(budgets.rows("grdBudgetStock", {"PRICE"}), ElementsAre("0,66"));
    EXPECT_FALSE(budgets.save().editing());

    insert("REQUESTITEM", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"BUDGETID", budgets["BUDGETID"].value()}});
    expectMessage("Hareket Görmüş. Silemezsiniz");
    budgets.remove();
    EXPECT_EQ(count("BUDGET"), 1);
}

} // namespace
} // namespace kavrel
