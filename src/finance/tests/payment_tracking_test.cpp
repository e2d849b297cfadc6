#include "core/session/clock.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PaymentTracking : public TradingTest {
protected:
    PaymentTracking() { addDefaultDocumentType(414, "Dekont"); }

    /// Two debts to the supplier, due today, of which the first is partly paid.
    void oweTheSupplier() {
        openCard("frmCariDekont", 414)
            .add()
            .addLine({{"ACTNO", "320.001"}, {"CREDIT", "300"}})
            .addLine({{"ACTNO", "320.001"}, {"CREDIT", "200"}})
            .addLine({{"ACTNO", "120.001"}, {"DEBIT", "500"}})
            .save()
            .close();
        db().execute("UPDATE ACTTRANS SET DUEDATE = TRANSDATE");
        db().execute("UPDATE ACTTRANS SET PAYMENTTOTAL = 50, PAYMENTCURRTOTAL = 50 WHERE CREDIT = 300");
    }

    void plan(int id, const char* side, int account, const QDate& day, double total, double paid, bool settled) {
        insert("DCPLAN", {{"DCPLANID", id},
                          {"TRANSDATE", day.startOfDay()},
                          {"ITEMNO", 1},
                          {"DCTYPE", side},
                          {"ACTID", account},
                          {"TOTAL", total},
                          {"PAYMENTTOTAL", paid},
                          {"CURRCODE", "TL"},
                          {"STATUS", settled}});
    }
};

TEST_F(PaymentTracking, AnOrderPaysWhatIsLeftOfEachDebtAndTheListDoesNotOfferItAgain) {
    oweTheSupplier();
    insert("ACTBANK", {{"ACTID", firm::Supplier}, {"ITEMNO", 1}, {"ACTBANKNAME", "Ege Bankası"}});
    insert("ACTBANK", {{"ACTID", firm::Supplier}, {"ITEMNO", 2}, {"ACTBANKNAME", "Toros Bankası"}, {"DEFAULTBANK", 1}});
    CardDriver orders = openCard("frmBankaTalimat", 615);
    orders.add().enter({{"BANKNO", "102.001"}});
    whenShown("TfrmOdemeListSec", [](Screen list) {
        EXPECT_THAT(list.rows({}, {"ACTNO", "ACTBANKNAME", "BAKIYE"}),
                    ElementsAre("320.001|Toros Bankası|250,00", "320.001|Toros Bankası|200,00"));
        list.chooseFromMenu("dbgSecilen", "miTumunuSec");
        list.screenshot("payment_list");
        list.click("BtnTamam");
    });
    orders.focus("DBGDetail").chooseFromMenu("DBGDetail", "miOdemeListesi");
    orders.save();
    orders.screenshot("payment_order_from_list");
    // Each debt keeps its own line, with only what is left to pay of it.
    EXPECT_THAT(rows("SELECT ACTID, TOTAL, CURRTOTAL, ACTBANKNAME, ACTBANKITEMNO FROM BANKDIRECTIONITEM ORDER BY "
                     "TOTAL DESC"),
                ElementsAre(QString("%1|250.00|250|Toros Bankası|2").arg(firm::Supplier),
                            QString("%1|200.00|200|Toros Bankası|2").arg(firm::Supplier)));
    EXPECT_EQ(count("BANKDIRECTIONITEM", "TRANSITEMNO IS NULL"), 0);

    orders.add().enter({{"BANKNO", "102.001"}});
    whenShown("TfrmOdemeListSec", [](Screen list) {
        EXPECT_THAT(list.rows({}, {"ACTNO"}), IsEmpty());
        list.click("BtnVazgec");
    });
    orders.focus("DBGDetail").chooseFromMenu("DBGDetail", "miOdemeListesi");
    answer(Yes).to("Vazgeçmek");
    orders.cancel();
}

TEST_F(PaymentTracking, TheTableShowsEachDaysOpenPlansByAccount) {
    const QDate today = ServerDate(), tomorrow = today.addDays(1);
    plan(1, "A", firm::Customer, today, 1000, 400, false);
    plan(2, "B", firm::Supplier, today, 700, 0, false);
    plan(3, "A", firm::Customer, tomorrow, 250, 0, false);
    plan(4, "B", firm::Supplier, tomorrow, 300, 300, true); // settled: not listed
    CardDriver table = openCard("frmOdemeTahsilatListesi", 850);
    const QString day = today.toString("dd.MM.yyyy"), next = tomorrow.toString("dd.MM.yyyy");
    EXPECT_THAT(table.rows("grdOzet", {"TRANSDATE", "ACTNAME", "TAHSILAT", "ODEMELER"}),
                ElementsAre(day + "|Akın Kırtasiye|600,00|0,00", day + "|Cem Kağıtçılık|0,00|700,00",
                            next + "|Akın Kırtasiye|250,00|0,00"));
    EXPECT_THAT(table.rows("grdTahsilat", {"ACTNO", "TOTAL", "PAYMENTTOTAL", "BAKIYE"}),
                ElementsAre("120.001|1.000,00|400,00|600,00"));
    EXPECT_EQ(table.control("grpOdeme").Caption(), " [" + day + "] Tarihli Ödeme Detayları");
    table.screenshot("payment_tracking");

    // One account, then another: the details follow the one asked for.
    table.enter({{"ACTNO", "320.001"}}).click("btnSorgula");
    EXPECT_THAT(table.rows("grdOzet", {"ACTNAME"}), ElementsAre("Cem Kağıtçılık"));
    EXPECT_THAT(table.rows("grdOdeme", {"ACTNO", "BAKIYE"}), ElementsAre("320.001|700,00"));
    table.enter({{"ACTNO", "120.001"}}).click("btnSorgula");
    EXPECT_THAT(table.rows("grdOdeme", {"ACTNO"}), IsEmpty());
    EXPECT_THAT(table.rows("grdTahsilat", {"ACTNO"}), ElementsAre("120.001"));

    // A payment typed into the day's payments is the company's to make, under a plan number of its own.
    table.enter({{"ACTNO", ""}}).click("btnSorgula");
    table.addRow("grdOdeme", {{"ACTNO", "320.001"}, {"TOTAL", "125"}, {"DESCRIPTION", "Kira"}}).press("Down");
    EXPECT_THAT(rows("SELECT DCTYPE, TOTAL, DESCRIPTION FROM DCPLAN WHERE DESCRIPTION = 'Kira'"),
                ElementsAre("B|125.00|Kira"));

    table.click("btnGrafik");
    EXPECT_EQ(table.control("btnGrafik").Caption(), "Standart Görünüm");
    table.screenshot("payment_tracking_chart");
}

} // namespace
} // namespace kavrel
