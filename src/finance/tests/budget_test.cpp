#include "core/session/clock.h"
#include "core/session/session.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/announcements.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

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

    auto invoice = draft(201, "320.001", {}, {{"TRANSDATE", day(12, 1)}});
    invoice.grid("DBGDetail").column("BUDGETNO").Visible = true; // the user shows the column of the budgets
    enterLine(invoice, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}}});
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_THAT(figures(), ElementsAre("60|0|940|60"));
    EXPECT_THAT(byPeriod(), ElementsAre("611|400|0", "612|600|60"));

    invoice.change();
    invoice.clickCell("DBGDetail", 0, "QUANTITY").type("20\t");
    invoice.save();
    EXPECT_THAT(figures(), ElementsAre("120|0|880|120")) << "the edit replaces what the invoice realised";

    answer(Yes).to("Kaydı Silmek");
    invoice.remove();
    EXPECT_THAT(figures(), ElementsAre("0|0|1000|0")) << "a deleted invoice takes its amounts out";
    EXPECT_THAT(byPeriod(), ElementsAre("611|400|0", "612|600|0"));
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

    insert("REQUESTITEM", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"BUDGETID", budgets["BUDGETID"].value()}});
    expectMessage("Hareket Görmüş. Silemezsiniz");
    budgets.remove();
    EXPECT_EQ(count("BUDGET"), 1);
}

} // namespace
} // namespace kavrel
