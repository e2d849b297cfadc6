#include "core/screens/dispatcher.h"
#include "documents/imports/landed_costs.h"
#include "documents/receipts/expense_spreading.h"
#include "documents/receipts/guarantee_payments.h"
#include "documents/saving/document_draft.h"
#include "forms/definitions/document_type_form.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ExpenseSpreading, SharesFollowTheQuantitiesAndAddUpToTheAmount) {
    const std::vector<double> sevenEqual(7, 1);
    const struct {
        std::vector<double> quantities;
        double amount;
        std::vector<double> shares;
    } cases[] = {
        {{1, 1, 1}, 100, {33.33, 33.33, 33.34}},
        {{2, 3}, 82, {32.8, 49.2}},
        {{0, 0}, 82, {0, 0}},
        {{5}, 0.05, {0.05}},
        {{1, 1, 1}, 0, {0, 0, 0}},
        // A share that the rest would carry to the other side stops at nothing, and the links before take the rest.
        {sevenEqual, 0.05, {0.01, 0.01, 0.01, 0.01, 0.01, 0, 0}},
        {{1, 1, 0}, 0.05, {0.03, 0.02, 0}},
        {{1, 1, 1, 0}, 100, {33.33, 33.33, 33.33, 0.01}},
        {sevenEqual, 2, {0.29, 0.29, 0.29, 0.29, 0.29, 0.29, 0.26}},
        // A negative share is cut, so the last takes up the rest on the amount's side.
        {sevenEqual, -0.05, {0, 0, 0, 0, 0, 0, -0.05}},
    };
    for (const auto& [quantities, amount, shares] : cases) {
        const std::vector<double> given = sharesByQuantity(quantities, amount);
        ASSERT_EQ(given.size(), shares.size());
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(given[i], shares[i], 1e-9) << amount << " over " << quantities.size() << ", link " << i;
    }
}

TEST(ExpenseSpreading, SharesMayNotAddUpToMoreThanTheAmountOnItsSide) {
    const struct {
        double amount, shares;
        bool exceed;
    } cases[] = {
        {100, 100, false}, {100, 100.004, false}, {100, 100.01, true}, {100, 60, false},
        {-10, -10, false}, {-10, -9, false},      {-10, -10.01, true},
    };
    for (const auto& [amount, shares, exceed] : cases)
        EXPECT_EQ(sharesExceed(amount, shares), exceed) << amount << " shared as " << shares;
}

TEST(LandedCosts, TheCostsOfBringingTheGoodsInAreAddedToTheirValue) {
    const auto cost = imports::landedCostOf(1000, 6000, 1800, 30);
    ASSERT_TRUE(cost);
    EXPECT_DOUBLE_EQ(cost->withVat, 1200);
    EXPECT_DOUBLE_EQ(cost->withoutVat, 1140);
    EXPECT_FALSE(imports::landedCostOf(1000, 6000, 1800, 0));
}

TEST(GuaranteePayments, ALetterChangesByWhatTheLinesPayLessWhatTheStoredLinesPaid) {
    const auto line = [](int letter, double total) { return Record{{"GLBALERTID", letter}, {"TOTAL", total}}; };
    using Changes = std::map<int, double>;
    EXPECT_EQ(guaranteePaymentChanges({}, {line(7, 50), line(7, 25), line(0, 10)}), (Changes{{7, 75}}))
        << "a line of no letter pays none";
    EXPECT_EQ(guaranteePaymentChanges({line(7, 50), line(8, 30)}, {line(7, 60), line(8, 30), line(9, 5)}),
              (Changes{{7, 10}, {9, 5}}));
    EXPECT_EQ(guaranteePaymentChanges({line(7, 50)}, {}), (Changes{{7, -50}})) << "a line removed pays it back";
}

class ExpenseReceipts : public TradingTest {};

TEST_F(ExpenseReceipts, AnExpenseOnAccountPostsTheCardAndTheSupplier) {
    auto receipt = issue(803, "320.001", {{"770.001", 2, 50}});
    receipt.screenshot("expense_receipt");
    const int id = receipt["RECEIPTID"].AsInteger();
    EXPECT_THAT(movementsOf(803, id), ElementsAre("ACT 320.001 A 120 3542", "EXPREV 770.001 B 100 3542"));
    EXPECT_EQ(receipt["TRANSCODE"].AsString(), "MIKTARLIGG");

    receipt.change().enter({{"TRANSDATE", QDate::currentDate().toString("dd.MM.yyyy")}});
    EXPECT_EQ(receipt["CONTFINISHDATE"].AsDateTime().date(), QDate::currentDate().addMonths(12));
    receipt.save();

    // Its vehicles' log keeps a record of it, which goes with it.
    insert("VEHICLETR", {{"RECEIPTID", 77}, {"ROOT", 803}, {"ROOTID", id}});
    insert("VEHICLETRITEM", {{"RECEIPTID", 77}, {"ITEMNO", 1}});
    answer(Yes).to("Silmek");
    receipt.remove();
    EXPECT_THAT(movementsOf(803, id), IsEmpty());
    EXPECT_EQ(balanceOf("320.001"), 0);
    EXPECT_EQ(count("VEHICLETR") + count("VEHICLETRITEM"), 0);
}

TEST_F(ExpenseReceipts, AnEmptyLineStillBeingTypedEndsTheSaveAndTheNextSaveStoresTheReceiptWithoutIt) {
    auto receipt = draft(803, "320.001", {{"770.001", 2, 50}});
    receipt.addLine({{"DESCRIPTION", "boş"}});
    receipt.save();
    EXPECT_TRUE(receipt.editing());
    EXPECT_EQ(count("EXPREVRECEIPT"), 0);
    receipt.save();
    EXPECT_FALSE(receipt.editing());
    EXPECT_EQ(count("EXPREVRECEIPTITEM"), 1);
}

TEST_F(ExpenseReceipts, ATypeThatAsksForItsVoucherGetsItOnceAfterTheSave) {
    setDocumentType(803, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    auto receipt = issue(803, "320.001", {{"770.001", 2, 50}});
    const int id = receipt["RECEIPTID"].AsInteger();
    EXPECT_THAT(voucherOf(803, id), ElementsAre("320.001 A 120", "770.001 B 100", "191.020 B 20"));
    EXPECT_EQ(count("ACCRECEIPT"), 1);
}

TEST_F(ExpenseReceipts, InDollarsTheCardIsPostedAtTheRate) {
    auto receipt = issue(802, "120.001", {{"602.001", 1, 10}}, {{"CURRCODE", "USD"}});
    EXPECT_THAT(movementsOf(802, receipt["RECEIPTID"].AsInteger()),
                ElementsAre("ACT 120.001 B 480 3543", "EXPREV 602.001 A 400 3543"));
}

TEST_F(ExpenseReceipts, ACashOrBankReceiptNeedsItsCashBoxOrBank) {
    for (const auto& [root, refusal] : {std::pair{705, "Kasa Seçiniz"}, {613, "Banka Seçiniz"}}) {
        auto receipt = openDocuments(root);
        receipt.add();
        enterLine(receipt, {root == 705 ? "770.001" : "602.001", 1, 10});
        expectMessage(refusal);
        receipt.save();
        EXPECT_TRUE(receipt.editing());
        answer(Yes).to("Vazgeçmek");
        receipt.cancel();
    }
    EXPECT_EQ(count("EXPREVRECEIPT"), 0);
}

TEST_F(ExpenseReceipts, ABanksCommissionPaysItsGuaranteeLetterAndAChangePaysTheDifference) {
    insert("BANKGUARANTEE", {{"BANKGUARANTEEID", 5}, {"BANKID", firm::Bank}, {"TOTAL", 100000}, {"STATUS", 2}});
    const auto paid = [] { return rows("SELECT PAYMENTTOTAL FROM BANKGUARANTEE"); };
    auto receipt = draft(611, "", {}, {{"BANKNO", "102.001"}});
    receipt.addLine({{"EXPREVNO", "770.001"}, {"QUANTITY", "1"}, {"PRICE", "40"}}).press("Down");
    DataSet& lines = receipt.form().get<DataSet>("tmpDetail");
    lines.moveTo(0);
    lines.Edit();
    lines["GLBALERTID"] = 5; // as the letter picker gives the line
    lines.Post();
    receipt.save();
    ASSERT_FALSE(receipt.editing());
    EXPECT_EQ(paid(), QStringList{"40.00"});

    receipt.change().clickCell("DBGDetail", 0, "PRICE").type("55\n");
    receipt.save();
    EXPECT_EQ(paid(), QStringList{"55.00"}) << "the stored line's payment is taken back first";

    answer(Yes).to("Silmek");
    receipt.remove();
    EXPECT_EQ(paid(), QStringList{"0.00"});
}

TEST_F(ExpenseReceipts, FreightIsSpreadOverTheGoodsOfAPurchaseAndRaisesWhatTheyCost) {
    expectMessage("Olarak Değiştirildi");
    auto purchase = buy("320.001", {{"KALEM", 1, 10}, {"DEFTER", 1, 20}, {"KAGIT", 1, 30}});
    const QString number = purchase["RECEIPTNO"].AsString();
    auto freight = draft(803, "320.001", {{"770.001", 1, 100}});
    whenShown("TfrmFaturaSec", [number](Screen finder) {
        finder.focus("edtNumber").type(number).click("btnBul");
        finder.focus("edtFisNo").type(number + "\n").click("BtnTamam");
    });
    whenShown("TfrmGiderDagitim", [](Screen window) {
        EXPECT_EQ(window.form().Caption(), "Gider Dağıtımı");
        window.screenshot("expense_spreading");
        EXPECT_THAT(window.rows("grdGider", {"STOCKNO", "QUANTITYTRANS"}),
                    ElementsAre("KALEM|33,33", "DEFTER|33,33", "KAGIT|33,34"));
        window.click("BTNOK");
    });
    freight.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miFaturaSec");
    freight.save();
    EXPECT_FALSE(freight.editing());
    // Each unit of the goods has cost its share more.
    EXPECT_THAT(rows("SELECT ROOTRECEIPTITEMNO, COSTVALUE FROM COSTTRANS WHERE TROOT = 803 ORDER BY 1"),
                ElementsAre("1|33.33", "2|33.33", "3|33.34"));
}

TEST_F(ExpenseReceipts, AnImportLineCostsItsValueAndWhatBringingItInCost) {
    auto file = openCard("frmFImport", 752);
    file.add().enter({{"ACTNO", "320.001"}, {"IMPORTTYPE", "Geçici"}, {"DUEDATE", "01.03.2026"}});
    EXPECT_EQ(file["KAMBIYOTAKIP"].AsDateTime().date(), QDate(2026, 8, 28));
    file.addLine(
        {{"STOCKNO", "KALEM"}, {"QUANTITY", "100"}, {"CURRCODE", "USD"}, {"CURREXC", "30"}, {"CURRPRICE", "10"}});
    whenShown("TfrmFImportDiger", [](Screen costs) {
        costs.fill("VATTOTAL", "1800").fill("NAVLUN", "4200").fill("NAVLUNSIGORTA", "50");
        costs.screenshot("import_costs");
        costs.click("BtnTamam");
    });
    file.clickCell("DBGDetail", 0, "TOPLAMMASRAF").press("Ctrl+Enter");
    file.save();
    file.screenshot("import_file");
    EXPECT_THAT(rows("SELECT CURRTOTAL, KDVLIMALIYET, KDVSIZMALIYET FROM FIMPORTITEM"), ElementsAre("1000|1200|1140"));
    EXPECT_EQ(file.text("IMPORTTYPE"), "Geçici");
    EXPECT_THAT(rows("SELECT KDVLICOST, KDVSIZCOST FROM FIMPORT"), ElementsAre("1200.00|1140.00"));
}

TEST_F(ExpenseReceipts, IncomeAndExpenseCardsAndTheirDocumentTypesAreKeptFromTheMenu) {
    auto cards = openCard("frmEXPREV", 801);
    cards.add();
    EXPECT_TRUE(cards["EXPREVTYPE"].IsNull()) << "a new card has no type";
    cards.enter({{"EXPREVNO", "770.002"},
                 {"EXPREVNAME", "Nakliye Giderleri"},
                 {"EXPREVTYPE", "Gider"},
                 {"VAT", "20"},
                 {"ACCNO", "770.001"}});
    cards.screenshot("income_expense_card");
    cards.save();
    EXPECT_THAT(rows("SELECT EXPREVTYPE, VAT FROM EXPREV WHERE EXPREVNO = '770.002'"), ElementsAre("801|20.00"));

    Screen types = (ExecuteForm(nullptr, "frmExprevTanimlari", 810), Screen(*dispatcher().lastOpened));
    types.as<TfrmUpEvrakTanim>().SayfaGoster("DocumentType_804");
    types.screenshot("income_expense_document_types");
    EXPECT_EQ(types.control("edtTAKEUPMULT_804").Caption(), "Tevkifat Pay / Payda");
    EXPECT_EQ(types.control("cbDefaultDocumentType").Caption(), "Öncelikli Evrak Türü");
    types.click("BTNDuzelt").fill("edtTAKEUPMULT_804", "5").fill("edtTAKEUPDIV_804", "10").click("BTNKaydet");
    EXPECT_THAT(rows("SELECT TAKEUPMULT, TAKEUPDIV FROM DOCUMENTTYPE WHERE ROOT = 804"), ElementsAre("5.00|10.00"));
}

} // namespace
} // namespace kavrel
