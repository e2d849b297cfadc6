#include "documents/receipts/freelance_amounts.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

TEST(FreelanceAmounts, VatIsDueOnTheGrossFeeAndTheStoppageIsWithheldFromIt) {
    const freelance::Amounts amounts = freelance::amountsOf(1000, 20, 20);
    EXPECT_DOUBLE_EQ(amounts.tribute, 200);
    EXPECT_DOUBLE_EQ(amounts.net, 800);
    EXPECT_DOUBLE_EQ(amounts.vat, 200);
    EXPECT_DOUBLE_EQ(amounts.payable, 1000);
    EXPECT_DOUBLE_EQ(freelance::amountsOf(333.33, 20, 18).payable, 326.66);
    // What is paid is what the fee, the stoppage and the VAT come to, each at the kuruş, and not a kuruş apart.
    const freelance::Amounts apart = freelance::amountsOf(10.03, 15, 20);
    EXPECT_THAT((std::vector{apart.tribute, apart.net, apart.vat, apart.payable}),
                testing::Pointwise(testing::DoubleEq(), {1.5, 8.53, 2.01, 10.54}));
}

class FreelanceReceipts : public TradingTest {
protected:
    FreelanceReceipts() {
        setParameter("ACCID_811", QString::number(firm::account("191.001")));
        setParameter("ACCID_809", QString::number(firm::account("360.001")));
    }

    static int idOf(const CardDriver& receipt) { return receipt["SMMID"].AsInteger(); }
};

TEST_F(FreelanceReceipts, AnIssuedReceiptDebitsTheClientAndItsVoucherPostsTheSameWay) {
    setSwitch("YESNO_AUTOACC_811");
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    auto receipt = openCard("frmSMM", 811);
    receipt.add().enter({{"ACTNO", "120.001"},
                         {"EXPREVNO", "602.001"},
                         {"DOCUMENTNO", "SM-1"},
                         {"TOTAL", "1000"},
                         {"TRIBUTE", "20"},
                         {"VAT", "20"}});
    receipt.screenshot("freelance_receipt_sale");
    EXPECT_EQ(receipt.text("GRANDTOTAL"), "1.000,00");
    receipt.save();
    EXPECT_FALSE(receipt.editing());
    const int id = idOf(receipt);
    EXPECT_THAT(movementsOf(811, id), ElementsAre("ACT 120.001 B 1000 3574", "EXPREV 602.001 A 1000 3543"));
    EXPECT_EQ(balanceOf("120.001"), 1000);
    // The withholding the client keeps is owed to the company, the VAT to the tax office.
    EXPECT_THAT(voucherOf(811, id),
                UnorderedElementsAre("120.001 B 1000", "602.001 A 1000", "391.020 A 200", "191.001 B 200"));

    // A receipt with a voucher is deleted once the voucher is.
    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    receipt.click("btnMuhKayitSil");
    answer(Yes).to("Silmek");
    receipt.remove();
    EXPECT_EQ(count("SMMSALES"), 0);
    EXPECT_THAT(movementsOf(811, id), IsEmpty());
    EXPECT_THAT(voucherOf(811, id), IsEmpty());
    EXPECT_EQ(balanceOf("120.001"), 0);
}

TEST_F(FreelanceReceipts, ItsAmountsAreOfTheKurusSoThatItsVoucherBalances) {
    setSwitch("YESNO_AUTOACC_811");
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    auto receipt = openCard("frmSMM", 811);
    // A stoppage of 1.5045 and a VAT of 2.006.
    receipt.add().enter(
        {{"ACTNO", "120.001"}, {"EXPREVNO", "602.001"}, {"TOTAL", "10.03"}, {"TRIBUTE", "15"}, {"VAT", "20"}});
    EXPECT_EQ(receipt.text("TRIBUTETOTAL") + "|" + receipt.text("NETTOTAL") + "|" + receipt.text("VATTOTAL") + "|" +
                  receipt.text("GRANDTOTAL"),
              "1,50|8,53|2,01|10,54");
    receipt.screenshot("freelance_receipt_at_the_kurus");
    receipt.save();
    const int id = idOf(receipt);
    EXPECT_THAT(movementsOf(811, id), ElementsAre("ACT 120.001 B 10.54 3574", "EXPREV 602.001 A 10.03 3543"));
    EXPECT_THAT(voucherOf(811, id),
                UnorderedElementsAre("120.001 B 10.54", "602.001 A 10.03", "391.020 A 2.01", "191.001 B 1.5"));
}

TEST_F(FreelanceReceipts, AReceivedReceiptPaidInCashInDollars) {
    auto receipt = openCard("frmSMM", 809);
    receipt.add().enter({{"ACTNO", "320.001"},
                         {"EXPREVNO", "770.001"},
                         {"CASHNO", "100.001"},
                         {"DOCUMENTNO", "SM-2"},
                         {"CURRCODE", "USD"},
                         {"CURREXC", "40"},
                         {"TOTAL", "4000"},
                         {"TRIBUTE", "20"},
                         {"VAT", "20"}});
    receipt.screenshot("freelance_receipt_purchase");
    receipt.save();
    const int id = idOf(receipt);
    EXPECT_THAT(movementsOf(809, id), ElementsAre("ACT 320.001 A 4000 3565", "ACT 320.001 B 4000 3518",
                                                  "CASH 100.001 A 4000 3518", "EXPREV 770.001 B 4000 3542"));
    EXPECT_THAT(rows("SELECT CURRCREDIT FROM CASHTRANS WHERE ROOT = 809"), ElementsAre("100.00"));
    EXPECT_EQ(balanceOf("320.001"), 0);

    // Changed, it replaces what it posted.
    receipt.change().enter({{"TOTAL", "2000"}}).save();
    EXPECT_THAT(movementsOf(809, id), ElementsAre("ACT 320.001 A 2000 3565", "ACT 320.001 B 2000 3518",
                                                  "CASH 100.001 A 2000 3518", "EXPREV 770.001 B 2000 3542"));

    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    receipt.click("btnMuhKayitAt");
    EXPECT_THAT(voucherOf(809, id),
                UnorderedElementsAre("100.001 A 2000", "770.001 B 2000", "191.020 B 400", "360.001 A 400"));
    EXPECT_FALSE(receipt.control("btnMuhKayitAt").Enabled) << "a second voucher of the receipt";
}

TEST_F(FreelanceReceipts, AReceiptOfNoAccountPaidInCashMovesTheCashBoxAndTheCardAlone) {
    auto receipt = openCard("frmSMM", 809);
    receipt.add().enter(
        {{"EXPREVNO", "770.001"}, {"CASHNO", "100.001"}, {"TOTAL", "100"}, {"TRIBUTE", "0"}, {"VAT", "0"}});
    EXPECT_EQ(receipt.text("GRANDTOTAL"), "100,00") << "nothing withheld, nothing added";
    receipt.save();
    EXPECT_THAT(movementsOf(809, idOf(receipt)), ElementsAre("CASH 100.001 A 100 3518", "EXPREV 770.001 B 100 3542"));
    EXPECT_EQ(count("ACTTRANS"), 0);
}

TEST_F(FreelanceReceipts, ASaveThatFailsSaysSoAndLeavesNothingHalfWritten) {
    auto receipt = openCard("frmSMM", 811);
    receipt.add().enter({{"ACTNO", "120.001"}, {"EXPREVNO", "602.001"}, {"TOTAL", "100"}});
    db().execute("CREATE TRIGGER REFUSE ON EXPREVTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    expectMessage("İşlem Sırasında Hata");
    receipt.save();
    EXPECT_TRUE(receipt.editing());
    EXPECT_EQ(count("SMMSALES") + count("ACTTRANS"), 0);

    db().execute("DROP TRIGGER REFUSE");
    receipt.save();
    EXPECT_FALSE(receipt.editing());
    EXPECT_EQ(count("SMMSALES"), 1);
}

TEST_F(FreelanceReceipts, AReceiptNeedsItsIncomeOrExpenseCard) {
    auto receipt = openCard("frmSMM", 811);
    receipt.add().enter({{"ACTNO", "120.001"}, {"TOTAL", "100"}});
    expectMessage("Gelir Kartı Seçiniz.");
    receipt.save();
    EXPECT_TRUE(receipt.editing());
    EXPECT_EQ(count("SMMSALES"), 0);
}

TEST_F(FreelanceReceipts, AReceiptTakesOnlyTheBudgetsOfItsSide) {
    insert("BUDGET", {{"BUDGETID", 1}, {"BUDGETNO", "GIDER"}, {"BUDGETTYPE", 6401}, {"STATUS", 2}});
    insert("BUDGET", {{"BUDGETID", 2}, {"BUDGETNO", "GELIR"}, {"BUDGETTYPE", 6402}, {"STATUS", 2}});
    for (const auto& [kind, own, other] : {std::tuple{809, "GIDER", "GELIR"}, std::tuple{811, "GELIR", "GIDER"}}) {
        auto receipt = openCard("frmSMM", kind);
        receipt.add().enter({{"BUDGETNO", own}});
        EXPECT_EQ(receipt["BUDGETNO"].AsString(), own);
        expectMessage("Tanımlı Kayıt Bulunamadı");
        receipt.enter({{"BUDGETNO", other}});
        EXPECT_NE(receipt["BUDGETNO"].AsString(), other) << kind;
        answer(Yes).to("Vazgeç");
        receipt.cancel();
    }
}

} // namespace
} // namespace kavrel
