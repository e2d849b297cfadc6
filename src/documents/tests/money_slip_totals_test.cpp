#include "documents/slips/money_slip_totals.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

/// The header's figures from the sum of the lines, the fee and the rate, as the screen and the save work them out.
TEST(MoneySlipTotals, SumTheLinesToTheKurusWithARemittancesFee) {
    struct Case {
        const char* name;
        MoneySlipFigures slip;
        MoneySlipTotals expected;
    };
    const Case cases[] = {
        {"an outgoing remittance and its fee",
         {.kind = 603, .linesTotal = 1500, .fee = 7.5, .rate = 1},
         {1507.5, 1507.5}},
        {"... at a rate of 30", {.kind = 603, .linesTotal = 1500, .fee = 7.5, .rate = 30}, {1507.5, 50.25}},
        {"... without a rate", {.kind = 603, .linesTotal = 1500, .fee = 7.5, .rate = 0}, {1507.5, 0}},
        {"an incoming remittance counts its fee", {.kind = 602, .linesTotal = 100, .fee = 2, .rate = 1}, {102, 102}},
        {"a cash slip has no fee", {.kind = 707, .linesTotal = 100, .fee = 2, .rate = 1}, {100, 100}},
        {"half a kuruş rounds up", {.kind = 707, .linesTotal = 10.125, .rate = 1}, {10.13, 10.13}},
        {"lines that sum to nothing", {.kind = 707, .linesTotal = 0, .rate = 40}, {0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const MoneySlipTotals totals = moneySlipTotals(test.slip);
        EXPECT_DOUBLE_EQ(totals.total, test.expected.total);
        EXPECT_DOUBLE_EQ(totals.currencyTotal, test.expected.currencyTotal);
    }
}

} // namespace
} // namespace kavrel
