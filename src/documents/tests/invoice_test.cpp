#include "documents/invoices/invoice_form.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Invoices : public TradingTest {
protected:
    static int idOf(const CardDriver& document) { return document["RECEIPTID"].AsInteger(); }
};

TEST_F(Invoices, AWholeSaleIsTypedWithoutTheMouse) {
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n3\n").press("Down");
    invoice.type("DEFTER\n\n2\n22,5\n10\n").press("Down");
    invoice.screenshot("sales_invoice_typing");
    invoice.save().screenshot("sales_invoice");

    EXPECT_FALSE(invoice.editing());
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE", "VAT", "TOTAL"}),
                ElementsAre("KALEM|3|10,00|20|30,00", "DEFTER|2|22,50|10|45,00"));
    EXPECT_EQ(invoice.text("TOTAL"), "80,55");
    EXPECT_EQ(balanceOf("120.001"), 80.55);
    EXPECT_EQ(onHand("KALEM"), 97);
    EXPECT_THAT(invoice.listed({"RECEIPTNO", "ACTNO", "TOTAL"}), ElementsAre("101-00001|120.001|80,55"));
    invoice.screenshot("sales_invoice_list");
}

TEST_F(Invoices, AnEditReplacesThePostingsAndADeleteRemovesThem) {
    auto invoice = sell("120.001", {{"KALEM", 3}, {"DEFTER", 2}});
    const int id = idOf(invoice);
    EXPECT_THAT(rows("SELECT TOTAL FROM DCPLAN"), ElementsAre("91.00"));

    invoice.change().enter({{"ACTNO", "120.002"}});
    enterLine(invoice, {"KAGIT", 0.5});
    invoice.save();
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(balanceOf("120.002"), 115);
    EXPECT_EQ(onHand("KAGIT"), 199.5);
    EXPECT_THAT(rows("SELECT ACTID, TOTAL FROM DCPLAN"), ElementsAre("62|115.00"));

    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_THAT(movementsOf(101, id), IsEmpty());
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("DCPLAN"), 0);
}

} // namespace
} // namespace kavrel
