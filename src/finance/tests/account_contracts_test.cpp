#include "finance/accounts/contract_prices.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

TEST(ContractPrices, ChangeByRateOrAmountAndKeepTheDecimalsAsked) {
    const struct {
        double price;
        PriceChange change;
        double expected;
    } cases[] = {
        {100, {.rate = 10}, 110},
        {0, {.rate = 10}, 0},
        {100, {.decrease = true, .rate = 10}, 90},
        {100, {.byAmount = true, .amount = 5}, 105},
        {100, {.byAmount = true, .decrease = true, .rate = 50, .amount = 5}, 95},
        {10.456, {.decimals = 2}, 10.45},
        {10.456, {.rate = 10, .decimals = 1}, 11.5},
    };
    for (const auto& [price, change, expected] : cases)
        EXPECT_DOUBLE_EQ(changedPrice(price, change), expected) << price;
}

class AccountContracts : public TradingTest {
protected:
    CardDriver accounts = openCard("frmCARIKART", 401);
};

TEST_F(AccountContracts, AreKeptPerStockAndStartAndTheirPricesChangeTogether) {
    accounts.goTo("ACTNO", "120.001").change();
    accounts.click("Sözleşmeler");
    accounts.addRow("grd8TActStockCont", {{"STOCKNO", "KALEM"}, {"PRICE", "100"}});
    // The same stock from the same day is refused; from another day it is a second contract.
    expectMessage(" Kaydı mevcut!");
    accounts.addRow("grd8TActStockCont", {{"STOCKNO", "KALEM"}, {"PRICE", "90"}}).press("Down");
    accounts.addRow("grd8TActStockCont", {{"STOCKNO", "DEFTER"}, {"STOCKPRICETYPEID", "Satış"}, {"PRICE", "25"}});

    // A price type with a price only warns: when the row is kept, and again with its changed price.
    expectMessage("Önemli : Fiyat Tipi ve Fiyat Girdiniz.");
    expectMessage("Önemli : Fiyat Tipi ve Fiyat Girdiniz.");
    whenShown("TfrmCariStFiyatDeg", [](Screen dialog) { dialog.fill("ORAN", "10").click("btnOk"); });
    accounts.click("btnTopluFiyatDegis");
    EXPECT_THAT(accounts.rows("grd8TActStockCont", {"STOCKNO", "PRICE"}), ElementsAre("KALEM|110,00", "DEFTER|27,50"));
    accounts.screenshot("account_stock_contracts");
    accounts.click("Grup Sözleşmeleri");
    accounts.addRow("grdActStockContGP", {{"STOCKGROUP", "KIRTASIYE"}, {"DISCOUNT1", "5"}});
    accounts.save().screenshot("account_contracts");
    EXPECT_THAT(rows("SELECT S.STOCKNO, C.PRICE, C.CURRCODE, C.STOCKPRICETYPEID FROM ACTSTOCKCONT C JOIN STOCK S ON "
                     "S.STOCKID = C.STOCKID ORDER BY S.STOCKNO"),
                ElementsAre("DEFTER|27.5|TL|51", "KALEM|110|TL|0"));
    EXPECT_THAT(rows("SELECT STOCKGROUP, DISCOUNT1 FROM ACTSTOCKCONTGP"), ElementsAre("KIRTASIYE|5.00000"));

    // Picking stocks from their list adds only those without a contract.
    insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"STATUS", 2}});
    whenShown("TfrmStokKart", [](Screen picker) { picker.press("Ctrl+A").click("BTNSec"); });
    accounts.change().click("Stok Sözleşmeleri");
    accounts.click("btnCokluAlternatifSec");
    accounts.save();
    EXPECT_THAT(rows("SELECT S.STOCKNO FROM ACTSTOCKCONT C JOIN STOCK S ON S.STOCKID = C.STOCKID ORDER BY S.STOCKNO"),
                ElementsAre("DEFTER", "KAGIT", "KALEM", "SILGI"));
}

} // namespace
} // namespace kavrel
