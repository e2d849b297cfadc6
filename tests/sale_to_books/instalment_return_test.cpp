// Goods taken back from a customer of instalment sales: the unpaid notes go back, and new notes cover the balance.
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class InstalmentReturn : public TradingTest {
protected:
    /// A sale of 300 to the customer, paid by three notes of 100 in the notes' portfolio.
    InstalmentReturn() : sale(openCard("frmTaksitliSatis_101", 112)) {
        setDocumentType(112, {{"CASHID", firm::CashBox}, {"CASHIDS", firm::OtherCashBox}});
        sale.add();
        sale.enter({{"ACTNO", "120.001"}});
        enterLine(sale, {"KALEM", 25});
        whenShown("TfrmFaturaOdeme", [](Screen plan) {
            plan.edit("edtSPARTCOUNT").setEditValue(3);
            plan.click("btnKaydet");
        });
        sale.save();
    }

    CardDriver sale;
};

TEST_F(InstalmentReturn, TheFirstNoteGoesBackAndTwoNewOnesCoverWhatTheCustomerOwes) {
    whenShown("TfrmTaksitliSatisIade", [this](Screen window) {
        Form& dialog = window.form();
        dialog.get<TupMemoryData>("tmpSenetList").First();
        window.clickCell("grdSenetList", 0, "SEC");
        whenShown("TfrmSenMusHar", [](Screen slip) {
            CardDriver movement(slip);
            EXPECT_EQ(movement["TRANSTYPE"].AsInteger(), 2510);
            EXPECT_EQ(movement.lines({"CSNO"}), QStringList{"MS000001"});
            movement.save();
            slip.close();
        });
        window.click("btnSenetIade");
        EXPECT_EQ(window.rows("grdSenetList").size(), 2) << "the note handed back is no longer offered";
        EXPECT_TRUE(dialog.Caption().startsWith("Cari Bakiyesi : 100,00 TL")) << dialog.Caption();

        dialog.get<TupMemoryData>("tmpInvPay")["SPARTCOUNT"] = 2;
        whenShown("TfrmSenMusGir", [](Screen slip) {
            CardDriver entry(slip);
            EXPECT_EQ(entry["ACTID"].AsInteger(), firm::Customer);
            EXPECT_EQ(entry.lines({"TOTAL"}), (QStringList{"50,00", "50,00"}));
            entry.save();
            slip.close();
        });
        window.click("btnYeniSenet");
        EXPECT_TRUE(dialog.Caption().startsWith("Cari Bakiyesi : 0,00 TL")) << dialog.Caption();
        window.close();
    });
    sale.chooseFromMenu("grdMusteri", "İade Al");
    EXPECT_THAT(rows("SELECT TOTAL, LASTPOSITION FROM CS ORDER BY CSID"),
                ElementsAre("100.00|3308", "100.00|3300", "100.00|3300", "50.00|3300", "50.00|3300"));
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(balanceOf("100.002"), 300);
}

TEST_F(InstalmentReturn, WithAutomaticClosingTheSaleIsMatchedWithWhatWasPaidAtOnce) {
    setSwitch("YESNO_OTOBAKIYEKAPA");
    sale.change();
    // The account is closed before the papers are made, so only what was paid at once meets the sale.
    whenShown("TfrmFaturaOdeme", [](Screen plan) {
        plan.edit("edtNakit").setEditValue(60);
        plan.edit("edtSPARTCOUNT").setEditValue(3);
        plan.click("btnKaydet");
    });
    sale.save();
    EXPECT_THAT(rows("SELECT TROOT, ROOT, TOTAL FROM ACTREMTRANS"), ElementsAre("101|101|60.00"));
    EXPECT_EQ(balanceOf("120.001"), 0);
}

} // namespace
} // namespace kavrel
