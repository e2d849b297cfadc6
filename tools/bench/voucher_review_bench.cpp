#include "posting/vouchers/voucher_builder.h"
#include "tests/support/books/stored_document.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

using enum LedgerSide;

/// The voucher's review window alone: opened with ten rows, painted, and closed at once, which saves nothing.
class Review : TradingTest {
public:
    double closingMilliseconds(int runs) {
        const StoredDocument sale(101, firm::Row{{"ACTID", firm::Customer}},
                                  {{{"STOCKID", firm::Pen}, {"QUANTITY", 10}, {"PRICE", 10}, {"VAT", 20}}});
        std::optional<VoucherBuilder> voucher;
        const auto fill = [&] {
            voucher.emplace(sale.root, false);
            const QString accounts[] = {"100.001", "102.001", "108.001", "120.001", "120.002",
                                        "600.001", "601.001", "602.001", "602.002", "391.020"};
            int number = 0;
            for (const QString& account : accounts) {
                const double amount = 100 + 10 * number;
                voucher->SatirYazVal(sale.header, number++ < 5 ? Debit : Credit, firm::account(account), amount);
            }
        };
        return medianMilliseconds(
            runs,
            [&] {
                const qint64 before = db().statementCount();
                whenShown("TfrmMuhFisTmp", [](Screen window) { window.click("BTNKapat"); });
                if (voucher->finish() || Test::HasFailure())
                    throw Error("The closed voucher was saved.");
                statements = db().statementCount() - before;
            },
            fill);
    }

    qint64 statements = 0;

private:
    void TestBody() override {}
};

const Benchmark review{"voucher.review", [] {
                           Review window;
                           report("voucher.review.10", window.closingMilliseconds(31), "ms");
                           report("voucher.review.10.statements", window.statements, "count");
                       }};

} // namespace
} // namespace kavrel::bench
