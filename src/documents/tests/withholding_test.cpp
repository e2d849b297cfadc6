#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

/// A withholding code proposes its share of the VAT, and an invoice holds to the share of the code that it names.
class Withholding : public TradingTest {
protected:
    static QString share(const CardDriver& invoice) {
        return QString("%1/%2").arg(invoice["TAKEUPMULT"].AsFloat()).arg(invoice["TAKEUPDIV"].AsFloat());
    }
};

TEST_F(Withholding, TheCodeProposesItsShareAndTheInvoiceKeepsToIt) {
    auto invoice = draft(101, "120.001", {{"KALEM", 10, 100}}, {{"TAKEUPCODE", "603"}});
    EXPECT_EQ(share(invoice), "7/10");
    EXPECT_EQ(invoice["TAKEUPTAXSUM"].AsFloat(), 140);

    invoice.enter({{"TAKEUPMULT", "5"}});
    expectMessage("603 Tevkifat Kodunun payı 7/10; 5/10 girilmiş.");
    EXPECT_TRUE(invoice.save().editing());
    invoice.enter({{"TAKEUPCODE", "624"}});
    EXPECT_EQ(share(invoice), "2/10");
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE", "TAKEUPCODE = '624' AND TAKEUPTAXSUM = 40 AND COALESCE(EXCLUDEREASON, '') = ''"), 1);
}

TEST_F(Withholding, AnInvoiceThatWithholdsNamesItsCode) {
    auto invoice = draft(101, "120.001", {{"KALEM", 10, 100}}, {{"TAKEUPMULT", "9"}, {"TAKEUPDIV", "10"}});
    expectMessage("Tevkifatlı faturada Tevkifat Kodu girilmelidir.");
    EXPECT_TRUE(invoice.save().editing());
    // 650 leaves the share to the case.
    invoice.enter({{"TAKEUPCODE", "650"}});
    EXPECT_EQ(share(invoice), "9/10");
    EXPECT_FALSE(invoice.save().editing());
}

} // namespace
} // namespace kavrel
