#include "platform/data/database.h"
#include "platform/ui/dialogs.h"
#include "tests/support/database/test_database.h"
#include "tests/support/screens/screen_test.h"

#include <gtest/gtest-spi.h>

namespace kavrel {
namespace {

/// The test support fails a window that waits for the user while the connection holds a transaction: the user reads
/// while other workstations wait for its locks.
class WindowsInTransactions : public ScreenTest {
protected:
    WindowsInTransactions() { db().open(database.address()); }
    ~WindowsInTransactions() override { db().close(); }

    TestDatabase database;
};

TEST_F(WindowsInTransactions, AWindowThatWaitsInsideATransactionFailsTheTest) {
    const auto ask = [] { return dialogs().message({.text = "Devam?", .buttons = {mrYes, mrNo}}); };
    const auto inTransaction = [](const std::function<void()>& work) {
        Transaction open(db());
        work();
    };
    answer(Yes).to("Devam?");
    EXPECT_NONFATAL_FAILURE(inTransaction([&] { ask(); }), "while a database transaction is open: Devam?");
    answerInput("Neden", QString("yok"));
    EXPECT_NONFATAL_FAILURE(inTransaction([] { dialogs().input({.title = "İptal", .prompt = "Neden"}); }),
                            "while a database transaction is open");

    // Outside a transaction, and a remark that closes by itself, keep nobody waiting.
    answer(Yes).to("Devam?");
    EXPECT_EQ(ask(), mrYes);
    expectMessage("Kaydediliyor");
    inTransaction([] { dialogs().message({.text = "Kaydediliyor", .closeAfter = 500}); });
}

} // namespace
} // namespace kavrel
