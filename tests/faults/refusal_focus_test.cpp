#include "platform/ui/grid/grid.h"
#include "platform/ui/screen.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QApplication>

namespace kavrel {
namespace {

/// A save refused for one field, and where the user then finds the focus.
struct Refusal {
    const char* name;
    std::function<CardDriver()> prepare; ///< leaves the record with the fault, the focus elsewhere
    const char* message;
    const char* control; ///< that has the focus once the message is read
    const char* column;  ///< the focused column, when that control is a grid
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedSaves : public TradingTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedSaves, PutTheFocusOnTheFieldAtFaultAfterTheMessage) {
    const Refusal refusal = GetParam();
    CardDriver screen = refusal.prepare();
    expectMessage(refusal.message);
    screen.click("BTNKaydet");

    EXPECT_TRUE(screen.editing());
    const Control* active = screen.form().ActiveControl();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name, QString(refusal.control));
    EXPECT_EQ(Control::of(QApplication::focusWidget()), active) << "the window's focus is elsewhere";
    if (refusal.column) {
        const GridColumn* column = screen.grid(refusal.control).FocusedColumn();
        EXPECT_EQ(column ? column->FieldName() : QString(), QString(refusal.column));
    }
    answer(Yes).to("Vazgeç");
    screen.cancel();
}

INSTANTIATE_TEST_SUITE_P(
    OnCardsAndDocuments, RefusedSaves,
    testing::Values(
        Refusal{"AnEInvoiceAccountWithoutItsTown",
                [] {
                    CardDriver accounts = openCard("frmCariKart", 401);
                    accounts.add().enter({{"ACTNO", "120.009"}, {"ACTNAME", "Deniz Yapı"}, {"CITY", "İzmir"}});
                    accounts.click("EFATURA").focus("ACTNAME");
                    return accounts;
                },
                "Şehir, İlçe, Ülke", "edtTOWN", nullptr},
        Refusal{"AnInstalmentWithoutItsDate",
                [] {
                    CardDriver invoice = draft(101, "120.001", {{"KALEM", 10}});
                    invoice.addRow("dbgDCPlan", {{"TOTAL", "110"}});
                    return invoice;
                },
                "Tarih alanı boş bırakılamaz.", "dbgDCPlan", "TRANSDATE"},
        Refusal{"ACashSaleWithoutItsCashBox",
                [] {
                    CardDriver invoice = draft(101, "120.001", {{"KALEM", 5}}, {{"PAYMENTTYPE", "Kapalı"}});
                    invoice.focus("DESCRIPTION");
                    return invoice;
                },
                "Kasa Seçiniz", "EDTKASA", nullptr},
        Refusal{"CardPaymentsWithoutTheCardAccountOfTheHeader",
                [] {
                    CardDriver invoice = draft(101, "120.001", {{"KALEM", 10}}, forCash("100.001"));
                    invoice.addRow("dbgInvPayBanka", {{"BANKNO", "108.001"}, {"TOTAL", "30"}});
                    invoice.focus("DESCRIPTION");
                    return invoice;
                },
                "Kredi Kartlarına kayıt girilmez", "dbgInvPayBanka", "BANKNO"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavrel
