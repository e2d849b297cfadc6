#include "documents/receipts/producer_deductions.h"
#include "documents/saving/document_save.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/invoices/written_by_code.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace producer;

TEST(ProducerDeductions, RoundedOrCutAsTheLawSays) {
    struct Case {
        double goods, quantity;
        Rates rates;
        Deductions expected;
    } const cases[] = {
        {1000, 100, {.stoppage = 2, .insurance = 1, .exchange = 0.2, .pastureFund = 0.25}, {20, 10, 1.94, 2.5, 0, 0}},
        {333.33, 1, {.stoppage = 2}, {.stoppage = 6.67}},
        {333.33, 1, {.insurance = 2}, {.insurance = 6.66}},
        {500, 40, {.fund = 1, .service = 0.5}, {.fund = 5, .service = 20}},
    };
    for (const Case& c : cases) {
        const Deductions result = deductionsOf(c.goods, c.quantity, c.rates);
        EXPECT_DOUBLE_EQ(result.stoppage, c.expected.stoppage);
        EXPECT_DOUBLE_EQ(result.insurance, c.expected.insurance);
        EXPECT_DOUBLE_EQ(result.exchange, c.expected.exchange);
        EXPECT_DOUBLE_EQ(result.pastureFund, c.expected.pastureFund);
        EXPECT_DOUBLE_EQ(result.fund, c.expected.fund);
        EXPECT_DOUBLE_EQ(result.service, c.expected.service);
    }
    EXPECT_DOUBLE_EQ(deductionsOf(1000, 100, cases[0].rates).total(), 34.44);
    EXPECT_EQ(deductionsOf(105, 1, cases[0].rates).total(), 3.61) << "the header keeps the sum at the kuruş";
    EXPECT_DOUBLE_EQ(insuranceRateOf(15, 1000, 1), 1.5);
    EXPECT_DOUBLE_EQ(insuranceRateOf(15, 0, 1), 1);
}

TEST(ProducerDeductions, LineSharesAddUpToTheDeductionAtTheKurus) {
    struct Case {
        double amount;
        std::vector<double> weights, expected;
    } const cases[] = {
        {10, {1, 1, 1}, {3.33, 3.33, 3.34}},
        {20, {1, 1, 1}, {6.66, 6.67, 6.67}},
        {6.67, {1}, {6.67}},
        {0, {1, 1}, {0, 0}},
        {0.05, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0.01, 0.01, 0.01, 0.01, 0.01}},
        {2.5, {333.33, 333.33, 333.33}, {0.83, 0.83, 0.84}},
        {2.51, {1000, 0, 5}, {2.5, 0, 0.01}},
        {1, {0, 0}, {0.5, 0.5}},
        {2.675, {1, 1}, {1.34, 1.34}},
        {-10, {1, 1, 1}, {-3.34, -3.33, -3.33}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(sharesAtTheKurus(c.amount, c.weights), testing::Pointwise(testing::DoubleEq(), c.expected))
            << c.amount;
    EXPECT_THAT(sharesAtTheKurus(10, {}), IsEmpty());
}

class ProducerReceipts : public TradingTest {
protected:
    ProducerReceipts() {
        setDocumentType(219,
                        {{"STOPPAGERATE", 2}, {"INSURANCERATE", 1}, {"BORSARATE", 0.2}, {"PASTUREFUNDRATE", 0.25}});
    }
};

TEST_F(ProducerReceipts, TheFarmerIsPaidTheGoodsLessWhatTheLawWithholds) {
    auto receipt = issue(219, "320.001", {{"KAGIT", 100, 10}});
    receipt.click("Kesintiler").screenshot("producer_receipt_deductions");
    EXPECT_EQ(receipt.text("STOPPAGETOTAL"), "20,00");
    EXPECT_EQ(receipt.text("INSURANCETOTAL"), "10,00");
    EXPECT_EQ(receipt.text("BORSATOTAL"), "1,94");
    EXPECT_EQ(receipt.text("PASTUREFUNDTOTAL"), "2,50");
    EXPECT_EQ(receipt.text("DISCOUNTSUM"), "34,44");
    EXPECT_EQ(receipt.text("TOTAL"), "965,56");
    EXPECT_EQ(balanceOf("320.001"), -965.56);
    EXPECT_EQ(onHand("KAGIT"), 300);
    // Each line carries its share of the deductions, and no VAT.
    EXPECT_THAT(rows("SELECT VAT, STOPPAGETOTAL, INSURANCETOTAL, PASTUREFUNDTOTAL FROM MUSTAHSILITEM"),
                ElementsAre("0.00|20.00|10.00|2.50"));

    receipt.change().enter({{"INSURANCETOTAL", "15"}});
    EXPECT_EQ(receipt.text("INSURANCERATE"), "1,50");
    receipt.save();
    EXPECT_EQ(balanceOf("320.001"), -960.57);

    answer(Yes).to("Silmek");
    receipt.remove();
    EXPECT_EQ(count("MUSTAHSIL"), 0);
    EXPECT_EQ(balanceOf("320.001"), 0);
    EXPECT_EQ(onHand("KAGIT"), 200);
}

TEST_F(ProducerReceipts, ItsLinesShareTheDeductionsToTheKurusWhoeverSavesIt) {
    // Of 999.99 the stoppage is 20.00, the insurance 9.99, the exchange fee 1.94 and the pasture fund 2.50: no third
    // of them but the insurance's falls on a kuruş.
    auto receipt = issue(219, "320.001", {{"KAGIT", 1, 333.33}, {"KALEM", 1, 333.33}, {"DEFTER", 1, 333.33}});
    receipt.screenshot("producer_receipt_line_shares");
    const QStringList shares{"STOPPAGERATE", "STOPPAGETOTAL", "INSURANCERATE",   "INSURANCETOTAL",
                             "BORSARATE",    "BORSATOTAL",    "PASTUREFUNDRATE", "PASTUREFUNDTOTAL"};
    const int typed = receipt["RECEIPTID"].AsInteger();
    DocumentDraft byCode = asWrittenByCode(219, typed, DraftOrigin::Import, shares);
    const int written = saveDocument(byCode).id;
    for (const int id : {typed, written}) {
        EXPECT_THAT(rows("SELECT STOPPAGETOTAL, INSURANCETOTAL, BORSATOTAL, PASTUREFUNDTOTAL FROM MUSTAHSILITEM "
                         "WHERE RECEIPTID = :ID ORDER BY ITEMNO",
                         {id}),
                    ElementsAre("6.66|3.33|0.64|0.83", "6.67|3.33|0.65|0.83", "6.67|3.33|0.65|0.84"));
        EXPECT_THAT(rows("SELECT STOPPAGETOTAL, INSURANCETOTAL, BORSATOTAL, PASTUREFUNDTOTAL, TOTAL FROM MUSTAHSIL "
                         "WHERE RECEIPTID = :ID",
                         {id}),
                    ElementsAre("20.00|9.99|1.94|2.50|965.56"));
    }
}

TEST_F(ProducerReceipts, BuyNothingFreeOfChargeAsATradeDocumentMay) {
    auto receipt = draft(219, "320.001", {});
    expectMessage("Alanını Boş Geçemezsiniz.");
    receipt.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "10"}, {"PRICE", "0"}}).press("Down");

    issue(201, "320.001", {{"KAGIT", 10, 0}});
    EXPECT_EQ(onHand("KAGIT"), 210);
}

TEST_F(ProducerReceipts, ASaveThatFailsSaysSoAndLeavesNothingHalfWritten) {
    auto receipt = draft(219, "320.001", {{"KAGIT", 100, 10}});
    db().execute("CREATE TRIGGER REFUSE ON ACTTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    expectMessage("Entegrasyonda Oluşan Uyarı");
    expectMessage("İşlem Sırasında Hata");
    receipt.save();
    EXPECT_TRUE(receipt.editing());
    EXPECT_EQ(count("MUSTAHSIL") + count("STOCKTRANS", "ROOT = 219"), 0);
    db().execute("DROP TRIGGER REFUSE");
}

TEST_F(ProducerReceipts, InDollarsTheDeductionsAreOfTheGoodsInLira) {
    auto receipt = issue(219, "320.001", {{"KAGIT", 10, 2.5}}, {{"CURRCODE", "USD"}});
    EXPECT_EQ(receipt.text("PRODUCTSUM"), "1.000,00");
    EXPECT_EQ(receipt.text("TOTAL"), "965,56");
    EXPECT_EQ(balanceOf("320.001"), -965.56);
}

} // namespace
} // namespace kavrel
