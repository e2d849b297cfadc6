#include "core/screens/form_making.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class BonusScreens : public TradingTest {};

TEST_F(BonusScreens, ADefinitionEarnsPointsOnACounterSaleThatIsSavedOnce) {
    setSwitch("YESNO_BONUS");
    auto definitions = openCard("frmBonusTanim", 422);
    definitions.add().enter({{"STARTDATE", session().glbPeriodStart.toString("dd.MM.yyyy")},
                             {"FINISHDATE", session().glbPeriodStart.addYears(1).addDays(-1).toString("dd.MM.yyyy")},
                             {"BONUSRATE", "2"},
                             {"STATUS", "Aktif"},
                             {"DESCRIPTION", "Her satışa yüzde iki"}});
    definitions.screenshot("bonus_definition");
    definitions.save();
    EXPECT_FALSE(definitions.editing());
    EXPECT_THAT(rows("SELECT BONUSRATE, STATUS FROM BONUSDEF"), ElementsAre("2|2"));

    const Owned<> form = makeForm("TfrmBonusSatis");
    Screen sale(*form);
    sale.fill("edtACTNO", "120.001").fill("SATISTUTAR", "100");
    sale.click("btnKaydet");
    sale.screenshot("bonus_sale");
    EXPECT_EQ(count("INVOICE", "TOTAL = 100 AND PAYMENTTYPE = 5001"), 1);
    EXPECT_EQ(sale.text("KAZANILANBONUS"), "2,00");
    EXPECT_EQ(db().scalar("SELECT BONUS FROM ACT WHERE ACTNO = '120.001'").toDouble(), 2);

    expectMessage("Bu Fatura Kayıt Edilmiş.");
    sale.click("btnKaydet");
    EXPECT_EQ(count("INVOICE"), 1);

    sale.click("btnYeniSatis").fill("edtACTNO", "120.001").fill("SATISTUTAR", "50");
    expectMessage("Toplam Bonus'tan fazla harcayamazsınız");
    sale.fill("HARCANANBONUS", "5");
}

TEST_F(BonusScreens, ACounterSaleIsNumberedAsEveryInvoiceIs) {
    // An invoice typed in by hand holds the number that the sales invoices' series gives next.
    setCounter("RECEIPTNO_101", "BNS000");
    insert("INVOICE", {{"RECEIPTID", 900},
                       {"TRANSTYPE", 101},
                       {"RECEIPTNO", "BNS001"},
                       {"TRANSDATE", QDate::currentDate()},
                       {"ACTID", firm::Customer}});
    const Owned<> form = makeForm("TfrmBonusSatis");
    Screen sale(*form);
    sale.fill("edtACTNO", "120.001").fill("SATISTUTAR", "40");
    sale.click("btnKaydet");
    EXPECT_THAT(rows("SELECT RECEIPTNO, TOTAL FROM INVOICE WHERE RECEIPTID <> 900"), ElementsAre("BNS002|40.00"));
}

TEST_F(BonusScreens, ACounterSaleIsNotStoppedByTheShortageThatTheInvoiceScreenTells) {
    setParameter("STOKMIKTARKONTROL_SMK", "920"); // shortages warn
    const Owned<> form = makeForm("TfrmBonusSatis");
    Screen sale(*form);
    sale.fill("edtACTNO", "120.001").fill("SATISTUTAR", "40");
    sale.click("btnKaydet"); // its placeholder stock has none on hand, and no window opens
    EXPECT_EQ(count("INVOICE", "TOTAL = 40"), 1);

    CardDriver invoice = draft(101, "120.001", {{"KALEM", 1000}});
    int told = 0;
    whenShown("TfrmEldekiStokMiktarlari", [&](Screen shortages) {
        ++told;
        shortages.close();
    });
    invoice.save();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(invoice.editing()) << "a warning lets the save go on";
    EXPECT_EQ(count("INVOICE"), 2);
}

} // namespace
} // namespace kavrel
