#include "core/documents/document_kinds.h"
#include "core/session/clock.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "finance/assets/depreciation_plan.h"
#include "finance/assets/depreciation_rules.h"
#include "platform/pivot/pivot_grid.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// The plan as its runs of equal amounts, "2026/2..2028/4 83.33 x11", and their sum.
QString planOf(int method, const QDate& purchased, double price, int years) {
    QStringList runs;
    double sum = 0;
    const auto plan = depreciationPlan({method, purchased, price, years});
    for (std::size_t first = 0, next = 0; first < plan.size(); first = next) {
        while (next < plan.size() && plan[next].amount == plan[first].amount)
            ++next;
        const auto place = [](const PlannedQuarter& row) { return QString("%1/%2").arg(row.year).arg(row.quarter); };
        const std::size_t count = next - first;
        QString run = place(plan[first]);
        if (count > 1)
            run += ".." + place(plan[next - 1]);
        run += " " + QString::number(plan[first].amount, 'f', 2);
        if (count > 1)
            run += QString(" x%1").arg(count);
        runs << run;
        for (std::size_t row = first; row < next; ++row) {
            EXPECT_EQ(plan[row].itemNo, int(row) + 1);
            sum += plan[row].amount;
        }
    }
    return runs.isEmpty() ? QString() : runs.join(", ") + QString(" = %1").arg(sum, 0, 'f', 2);
}

TEST(DepreciationPlan, EachQuarterIsAQuarterOfTheYearlyShareToTheKurus) {
    // Worked by hand: g = price / (4 x life); the straight line's first row is q x g and its plan ends with the last
    // quarter of the life's last year; the declining balance gives 4 x life rows of g from the purchase quarter. Each
    // row is rounded on its own: no row takes what the others leave, and the rate takes no part.
    constexpr int Normal = 117, Declining = 118;
    const struct {
        const char* what;
        int method;
        QDate purchased;
        double price;
        int years;
        const char* plan;
    } cases[] = {
        {"divides evenly, third quarter",
         Normal,
         {2026, 8, 15},
         8000,
         2,
         "2026/3 3000.00, 2026/4..2027/4 1000.00 x5 = 8000.00"},
        {"the same, declining", Declining, {2026, 8, 15}, 8000, 2, "2026/3..2028/2 1000.00 x8 = 8000.00"},
        {"first quarter: the first row is g", Normal, {2026, 2, 1}, 1200, 3, "2026/1..2028/4 100.00 x12 = 1200.00"},
        {"thirds leave kuruş unplanned", Normal, {2026, 1, 5}, 1000, 3, "2026/1..2028/4 83.33 x12 = 999.96"},
        {"two quarters of thirds", Normal, {2026, 5, 10}, 1000, 3, "2026/2 166.67, 2026/3..2028/4 83.33 x10 = 999.97"},
        {"thirds, declining", Declining, {2026, 11, 3}, 1000, 3, "2026/4..2029/3 83.33 x12 = 999.96"},
        {"half a kuruş goes up", Normal, {2026, 7, 1}, 10.10, 1, "2026/3 7.58, 2026/4 2.53 = 10.11"},
        {"the year's last day", Normal, {2026, 12, 31}, 4000, 2, "2026/4 2000.00, 2027/1..2027/4 500.00 x4 = 4000.00"},
        {"the year's last day, declining", Declining, {2026, 12, 31}, 4000, 2, "2026/4..2028/3 500.00 x8 = 4000.00"},
        {"one year, bought in its last quarter", Normal, {2026, 12, 31}, 999.99, 1, "2026/4 999.99 = 999.99"},
        {"one year, declining", Declining, {2026, 5, 5}, 1000, 1, "2026/2..2027/1 250.00 x4 = 1000.00"},
        {"a cost of 0", Normal, {2026, 3, 1}, 0, 2, "2026/1..2027/4 0.00 x8 = 0.00"},
        {"another method", 119, {2026, 4, 1}, 1000, 2, ""},
        {"no useful life", Normal, {2026, 4, 1}, 1000, 0, ""},
        {"no purchase date", Normal, {}, 1000, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(planOf(c.method, c.purchased, c.price, c.years), QString(c.plan)) << c.what;
}

class FixedAssets : public TradingTest {
protected:
    static constexpr int Asset = 9101, Accumulated = 9102, Expense = 9103;

    FixedAssets() {
        for (const auto& [id, number, name] :
             std::vector<std::tuple<int, QString, QString>>{{Asset, "255.001", "Demirbaşlar"},
                                                            {Accumulated, "257.001", "Birikmiş Amortismanlar"},
                                                            {Expense, "770.002", "Amortisman Giderleri"}})
            insert("ACC", {{"ACCID", id},
                           {"ACCNO", number},
                           {"ACCNAME", name},
                           {"ACCTYPE", 1002},
                           {"STATUS", 2},
                           {"CURRCODE", "TL"}});
    }

    /// The company's default codes, typed into their screen.
    void defaultCodes() {
        Screen codes = open("TfrmFixCodes");
        EXPECT_EQ(count("FIXTURECODES"), 1); // made when the screen opens
        codes.click("BTNDuzelt")
            .fill("edtACCNO", "770.002")
            .fill("edtACCNO1", "255.001")
            .fill("edtACCNO2", "257.001")
            .click("BTNKaydet");
        codes.screenshot("fixture_codes");
        codes.close();
        EXPECT_THAT(rows("SELECT ACCID, ACCID1, ACCID2 FROM FIXTURECODES"), ElementsAre("9103|9101|9102"));
    }

    CardDriver newCard(const QString& number, const QString& name) {
        CardDriver card = openCard("frmFixture", 941);
        card.add().enter({{"FIXTURENO", number},
                          {"FIXTURENAME", name},
                          {"STATUS", "Aktif"},
                          {"PURDATE", "15.08.2026"},
                          {"PURPRICE", "8000"},
                          {"ENDYEAR", "2"},
                          {"AMORTRATE", "50"}});
        return card;
    }

    /// The plan as the card's page shows it: a line a year, with the sums of its quarters and their total.
    static QStringList planPage(const CardDriver& card) {
        const CrossTable& table = card.form().get<PivotGrid>("pvtPlan").table();
        QStringList lines{table.columns.join("|")};
        for (const CrossTable::Row& row : table.rows) {
            QStringList sums;
            for (const double sum : row.sums)
                sums << QString::number(sum, 'f', 2);
            lines << captionOfKeys(row.keys) + ": " + sums.join(" ");
        }
        return lines;
    }

    static QStringList plan(const QString& number) {
        return rows("SELECT C.YEAR, C.PERIOD, C.CALCVALUE FROM FIXTURECALC C JOIN FIXTURE F ON F.FIXTUREID = "
                    "C.FIXTUREID WHERE F.FIXTURENO = :NO ORDER BY C.ITEMNO",
                    {number});
    }
};

TEST_F(FixedAssets, AQuarterOfDepreciationComesFromThePlansAndGoesToTheBooks) {
    defaultCodes();
    CardDriver card = newCard("D001", "Forklift").save();
    EXPECT_THAT(rows("SELECT FIXTURETYPE, VATPURCHASE, VATSALES, ACCID, ACCID1, ACCID2 FROM FIXTURE"),
                ElementsAre("117|18.00|18.00|9103|9101|9102"));
    card.click("btnDemirbasHesapla").click("Amortisman Tablosu").screenshot("fixture_plan");
    EXPECT_THAT(planPage(card), ElementsAre("1|2|3|4|Toplam", "2026: 0.00 0.00 3000.00 1000.00 4000.00",
                                            "2027: 1000.00 1000.00 1000.00 1000.00 4000.00"));
    EXPECT_THAT(plan("D001"), ElementsAre("2026|3|3000.00", "2026|4|1000.00", "2027|1|1000.00", "2027|2|1000.00",
                                          "2027|3|1000.00", "2027|4|1000.00"));
    EXPECT_FALSE(card.control("btnDemirbasHesapla").Enabled());
    // The invoice that bought it lists among its movements; a cancelled one does not.
    for (const auto& [id, status] : {std::pair{1, 2}, {2, 4}}) {
        insert("INVOICE", {{"RECEIPTID", id},
                           {"RECEIPTNO", QString("A-%1").arg(id)},
                           {"TRANSTYPE", 201},
                           {"STATUS", status},
                           {"ACTID", firm::Supplier},
                           {"TRANSDATE", QDate(2026, 8, 15)}});
        insert("INVOICEITEM", {{"RECEIPTID", id},
                               {"ITEMNO", 1},
                               {"FIXTUREID", card["FIXTUREID"].value()},
                               {"QUANTITY", 1},
                               {"PRICE", 8000},
                               {"TOTAL", 8000}});
    }
    CardDriver shown = openCard("frmFixture", 941);
    shown.goTo("FIXTURENO", "D001").command("DetayAc").click("Demirbaş Hareketleri").screenshot("fixture_movements");
    EXPECT_THAT(shown.rows("grdMovements", {"RECEIPTNO", "ACTNAME", "TOTAL"}),
                ElementsAre("A-1|Cem Kağıtçılık|8.000,00"));
    shown.close();
    newCard("D002", "Eski Masa").enter({{"STATUS", "Pasif"}}).save().click("btnDemirbasHesapla");

    CardDriver quarter = openCard("frmDemDonem", 942);
    quarter.add().enter({{"FIXYEAR", "2026"}, {"FIXPERIOD", "4"}}).click("btnHazirla");
    EXPECT_THAT(quarter.lines({"FIXTURENO", "TOTAL", "CUMULATIVE", "NETTOTAL"}),
                ElementsAre("D001|1.000,00|3.000,00|4.000,00")); // the card out of use gets no line
    quarter.save().screenshot("periodic_depreciation");
    EXPECT_EQ(quarter.text("edtDONEMTARIH"), "31.12.2026");
    EXPECT_THAT(rows("SELECT RECEIPTNO, FIXYEAR, FIXPERIOD FROM FIXTURERECEIPT"), ElementsAre("D 2026-4|2026|4"));
    EXPECT_THAT(rows("SELECT LASTCUMULATIVE, LASTNETTOTAL FROM FIXTURE WHERE FIXTURENO = 'D001'"),
                ElementsAre("1000.00|7000.00"));

    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    quarter.click("btnMuhKayitAt");
    const int id = quarter["RECEIPTID"].AsInteger();
    EXPECT_THAT(voucherOf(942, id), ElementsAre("770.002 B 1000", "257.001 A 1000"));
    // Its lines are in the system's currency as every posting's are, so that the year's closing counts them.
    EXPECT_THAT(rows("SELECT CURRCODE, CURREXC, CURRDEBIT, CURRCREDIT FROM ACCRECEIPTITEM ORDER BY ITEMNO"),
                ElementsAre("TL|1|1000.00|0.00", "TL|1|0.00|1000.00"));

    // One document for a quarter, in any period of the company.
    quarter.add().enter({{"FIXYEAR", "2026"}, {"FIXPERIOD", "4"}}).click("btnHazirla");
    expectMessage("Bu dönem ve yıl için Dönemsel Amortisman oluşturulmuş!");
    EXPECT_TRUE(quarter.save().editing());
    answer(Yes).to("Vazgeçmek");
    quarter.cancel();

    // Once a quarter is depreciated the plan's figures stay, and the card stays.
    card.toList().goTo("FIXTURENO", "D001").change();
    expectMessage("Bu alanı değiştirmenize izin verilmedi");
    card.enter({{"ENDYEAR", "4"}});
    EXPECT_EQ(card["ENDYEAR"].AsInteger(), 2);
    answer(Yes).to("Vazgeçmek");
    card.cancel();
    expectMessage("Bu kartı silmenize izin verilmedi!");
    card.remove();
    EXPECT_EQ(count("FIXTURE"), 2);

    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    quarter.toList().goTo("RECEIPTID", id).click("btnMuhKayitSil");
    EXPECT_EQ(count("ACCRECEIPTITEM"), 0);
    answer(Yes).to("Silmek");
    quarter.remove();
    EXPECT_EQ(count("FIXTURERECEIPT") + count("FIXTURERECEIPTITEM"), 0);
    EXPECT_THAT(rows("SELECT LASTCUMULATIVE, LASTNETTOTAL FROM FIXTURE WHERE FIXTURENO = 'D001'"),
                ElementsAre("0.00|8000.00"));
}

TEST_F(FixedAssets, AChangedPlanIsBuiltAgainOnSave) {
    CardDriver card = newCard("D001", "Forklift").save().click("btnDemirbasHesapla");
    card.change().enter({{"FIXTURETYPE", "Azalan Bakiyeler"}, {"PURDATE", "10.01.2026"}});
    expectMessage("Amortisman hesabı tekrar yapılacak");
    card.save();
    EXPECT_THAT(planPage(card), ElementsAre("1|2|3|4|Toplam", "2026: 1000.00 1000.00 1000.00 1000.00 4000.00",
                                            "2027: 1000.00 1000.00 1000.00 1000.00 4000.00"));
    EXPECT_THAT(plan("D001"),
                ElementsAreArray(QStringList{"2026|1|1000.00", "2026|2|1000.00", "2026|3|1000.00", "2026|4|1000.00",
                                             "2027|1|1000.00", "2027|2|1000.00", "2027|3|1000.00", "2027|4|1000.00"}));

    // A name that another card has is asked about; a quote in it is refused, a "#" in the number is not.
    CardDriver second = newCard("D#2", "Forklift");
    answer(No).to("Bu Demirbaş Adında Başka Kayıt Var");
    EXPECT_TRUE(second.save().editing());
    answer(Yes).to("Bu Demirbaş Adında Başka Kayıt Var");
    EXPECT_FALSE(second.save().editing());
    CardDriver quoted = newCard("D004", "Masa 'A'");
    expectMessage("', # Gibi Harfleri Stok No ve Adında Kullanamazsınız");
    EXPECT_TRUE(quoted.save().editing());
    answer(Yes).to("Vazgeçmek");
    quoted.cancel();

    // Nothing to depreciate without the purchase.
    CardDriver third = newCard("D003", "Dolap").enter({{"PURPRICE", "0"}}).save();
    expectMessage("Alış Tarihi veya Aliş Fiyatı girilmemiş!");
    third.click("btnDemirbasHesapla");
    EXPECT_TRUE(plan("D003").isEmpty());

    // A card being typed is saved by the button, and planned; one planned already cannot be planned again.
    CardDriver typed = newCard("D005", "Kompresör").enter({{"PURDATE", "31.12.2026"}, {"ENDYEAR", "1"}});
    typed.click("btnDemirbasHesapla");
    EXPECT_FALSE(typed.editing());
    EXPECT_THAT(plan("D005"), ElementsAre("2026|4|8000.00"));
    typed.change();
    EXPECT_FALSE(typed.control("btnDemirbasHesapla").Enabled());
}

TEST_F(FixedAssets, AttachedStockMustBeOnHandAndFree) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENO", "P7"}, {"EMPLOYEENAME", "Ayşe Kaya"}, {"STATUS", 2}});
    CardDriver first = newCard("D001", "Raf").addRow("grdFixtureStok", {{"STOCKNO", "KALEM"}, {"QUANTITY", "60"}});
    first.addRow("grdZimmet", {{"EMPLOYEENAME", "Ayşe Kaya"}, {"STARTDATE", "01.09.2026"}})
        .addRow("grdZimmet", {{"EMPLOYEENAME", "Ayşe Kaya"}, {"DESCRIPTION", "İade sonrası"}})
        .save();
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY FROM FIXTURESTOCK"), ElementsAre("41|60"));
    EXPECT_THAT(rows("SELECT ITEMNO, EMPLOYEEID FROM FIXTUREDEBIT ORDER BY ITEMNO"), ElementsAre("1|7", "2|7"));
    CardDriver second = newCard("D002", "Dolap");
    expectMessage("Girilen miktar stok miktarından fazla olamaz.");
    second.addRow("grdFixtureStok", {{"STOCKNO", "KALEM"}, {"QUANTITY", "41"}}).save();
    EXPECT_EQ(count("FIXTURESTOCK"), 1);
}

TEST_F(FixedAssets, TheCardsFollowEveryQuarterSavedChangedOrDeletedWhoeverDoesIt) {
    // A forklift planned at 1000 a quarter, and a desk of two quarters of 500 with 200 depreciated before the books.
    for (const auto& [card, number, quarters, amount, before] :
         std::vector<std::tuple<int, QString, int, double, double>>{{1, "D001", 4, 1000, 0},
                                                                    {2, "D002", 2, 500, 200}}) {
        insert("FIXTURE", {{"FIXTUREID", card},
                           {"FIXTURETYPE", 117},
                           {"FIXTURENO", number},
                           {"FIXTURENAME", number},
                           {"STATUS", 2},
                           {"LASTCUMULATIVETRANS", before}});
        for (int item = 1; item <= quarters; ++item)
            insert("FIXTURECALC", {{"FIXTUREID", card},
                                   {"ITEMNO", item},
                                   {"YEAR", 2026 + (item + 1) / 4},
                                   {"PERIOD", (item + 1) % 4 + 1},
                                   {"CALCVALUE", amount},
                                   {"INFRATE", 1}});
    }
    // The forklift's third quarter is in the books of the period before.
    insert("FIXTURERECEIPT", {{"CPERIODID", session().CPeriodId - 1},
                              {"RECEIPTID", 50},
                              {"RECEIPTNO", "D 2026-3"},
                              {"FIXYEAR", 2026},
                              {"FIXPERIOD", 3}});
    insert(
        "FIXTURERECEIPTITEM",
        {{"CPERIODID", session().CPeriodId - 1}, {"RECEIPTID", 50}, {"ITEMNO", 1}, {"FIXTUREID", 1}, {"TOTAL", 1000}});
    const auto cards = [] { return rows("SELECT LASTCUMULATIVE, LASTNETTOTAL FROM FIXTURE ORDER BY FIXTUREID"); };

    DocumentDraft quarter{.kind = kind::Depreciation, .formCode = kind::Depreciation};
    quarter.header = {{"RECEIPTNO", "D 2026-4"}, {"FIXYEAR", 2026}, {"FIXPERIOD", 4}, {"TRANSDATE", ServerDate()}};
    quarter.lines = {{{"FIXTUREID", 1}, {"TOTAL", 1000}}, {{"FIXTUREID", 2}, {"TOTAL", 500}}};
    saveDocument(quarter);
    EXPECT_THAT(cards(), ElementsAre("2000.00|2000.00", "700.00|300.00"));

    // The desk was sold in the quarter: the change drops its line.
    DocumentDraft sold = loadDraft(kind::Depreciation, quarter.id);
    sold.lines.pop_back();
    saveDocument(sold);
    EXPECT_THAT(cards(), ElementsAre("2000.00|2000.00", "200.00|800.00"));

    // The third quarter is depreciated already, in the period before.
    DocumentDraft again = quarter;
    again.id = 0;
    again.header["FIXPERIOD"] = 3;
    try {
        saveDocument(again);
        ADD_FAILURE() << "a quarter was depreciated twice";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), QuarterDepreciated);
    }
    EXPECT_EQ(count("FIXTURERECEIPT"), 2);

    withdrawDocument({.kind = kind::Depreciation, .id = quarter.id, .formCode = kind::Depreciation});
    EXPECT_THAT(cards(), ElementsAre("1000.00|3000.00", "200.00|800.00"));
}

} // namespace
} // namespace kavrel
