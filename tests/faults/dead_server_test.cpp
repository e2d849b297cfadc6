#include "core/log/log.h"
#include "core/session/connection.h"
#include "platform/os/files.h"
#include "platform/ui/screen.h"
#include "tests/support/books/books_check.h"
#include "tests/support/database/durable_server.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/invoices/rules_with_a_step.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A workstation whose server dies under an open screen, and comes back.
class DeadServer : public TradingTest {
protected:
    DeadServer() { connectTo(server.address()); }
    ~DeadServer() override { connectTo(address()); }

    /// Saves with the server killed inside the save's transaction, at that step of the save.
    void saveKillingTheServer(CardDriver& document, RulesWithAStep::Step step) {
        const auto strike =
            documentRules.connectFor<RulesWithAStep>(*documentRules.operator->(), step, [this] { server.crash(); });
        expectLogged("Communication link failure");
        expectMessage("Veritabanı sunucu bağlantısı kayboldu");
        // Once the save has failed the program asks to connect again, and the server is back by then.
        whenShown("TfrmConnectionPending", [this](Screen dialog) {
            server.restart();
            dialog.click("btnBaglan");
        });
        document.save();
        EXPECT_THAT(messages().join('\n').toStdString(), testing::Not(testing::HasSubstr("Communication link")));
        EXPECT_THAT(readTextFile(LogFileName()).toStdString(), testing::HasSubstr("Communication link failure"));
        ASSERT_TRUE(db().isOpen());
    }

    DurableServer server{address()};
};

/// Where the server dies, and whether the clerk typed the plan or left it to the save.
struct Strike {
    const char* name;
    RulesWithAStep::Step step;
    bool typedPlan;
};

void PrintTo(const Strike& strike, std::ostream* out) { *out << strike.name; }

class DeadServerDuringASave : public DeadServer, public testing::WithParamInterface<Strike> {};

TEST_P(DeadServerDuringASave, LeavesTheInvoiceAsTypedAndItIsSavedAfterReconnecting) {
    const Strike strike = GetParam();
    auto invoice = draft(101, "120.001", {{"KALEM", 10}}, {{"DOCUMENTNO", "P-1"}});
    const auto inDays = [](int days) { return QDate::currentDate().addDays(days).toString("dd.MM.yyyy"); };
    if (strike.typedPlan) {
        invoice.addRow("dbgDCPlan", {{"TRANSDATE", inDays(30)}, {"TOTAL", "40"}});
        invoice.addRow("dbgDCPlan", {{"TRANSDATE", inDays(60)}, {"TOTAL", "80"}});
    }
    const QStringList plan = invoice.rows("dbgDCPlan", {"TRANSDATE", "TOTAL"});

    saveKillingTheServer(invoice, strike.step);
    EXPECT_TRUE(invoice.editing());
    EXPECT_EQ(invoice.rows("dbgDCPlan", {"TRANSDATE", "TOTAL"}), plan) << "The plan is as it was before the save.";
    EXPECT_EQ(invoice.text("DOCUMENTNO"), "P-1");
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|10"));
    EXPECT_EQ(count("INVOICE") + count("DCPLAN") + count("STOCKTRANS", "ROOT = 101"), 0);

    EXPECT_FALSE(invoice.save().editing());
    const QStringList planned = strike.typedPlan ? QStringList{"40.00", "80.00"} : QStringList{"120.00"};
    EXPECT_EQ(rows("SELECT TOTAL FROM DCPLAN ORDER BY TRANSDATE"), planned);
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(onHand("KALEM"), 90);
    EXPECT_EQ(balanceOf("120.001"), 120);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, DeadServerDuringASave,
                         testing::Values(Strike{"AfterTheHeader", RulesWithAStep::Reservations, true},
                                         Strike{"BeforeTheTypedPlan", RulesWithAStep::Totals, true},
                                         Strike{"AfterThePlanThatTheSaveMade", RulesWithAStep::Reservations, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavrel
