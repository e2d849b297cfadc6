// A company defines a stock formula from the menu, and a clerk works a line's quantity out of it on an invoice.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "shell/menu/menu_library.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class StockFormulaOnInvoice : public TradingTest {
protected:
    Screen window = openMainWindow();
};

TEST_F(StockFormulaOnInvoice, GivesTheLineItsQuantities) {
    ExecuteMenu(*mnuMenu().find("actfrmStokFormula"));
    CardDriver formulas = Screen(*dispatcher().lastOpened);
    formulas.add().enter({{"DESCRIPTION", "Kutu içi"}, {"FORMULA", "Kutu * Adet"}, {"FORMULA2", "Kutu"}});
    formulas.addLine({{"DESCRIPTION", "Kutu"}});
    formulas.addLine({{"DESCRIPTION", "Adet"}});
    formulas.save();
    const int formula = formulas["FORMULAID"].AsInteger();
    formulas.close();
    db().execute("UPDATE STOCK SET FORMULAID = :F WHERE STOCKID = :S", formula, firm::Pen);

    CardDriver invoice = draft(101, "120.001", {{"KALEM", 1}});
    whenShown("TfrmStokFormulaRun", [](Screen shown) {
        CardDriver entry(shown);
        entry.enter({{"Field1", "3"}, {"Field2", "12"}}).press("F7").click("btnOk");
    });
    invoice.clickCell("DBGDetail", 0, "QUANTITY").press("Ctrl+F");
    EXPECT_THAT(invoice.lines({"QUANTITY", "QUANTITY2"}), ElementsAre("36|3"));
    invoice.save();
    EXPECT_THAT(rows("SELECT QUANTITY FROM INVOICEITEM"), ElementsAre("36"));
}

} // namespace
} // namespace kavrel
