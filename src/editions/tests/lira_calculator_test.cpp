// The change-over between the old lira and the new.
#include "editions/calculator/lira_calculator.h"

#include <gmock/gmock.h>

namespace kavrel::editions {
namespace {

TEST(LiraCalculator, OldLireRoundHalfUpToTheKurusAndNewLireMultiply) {
    for (const auto& [old, fresh] : {std::pair{1'234'567.0, 1.23}, {1'236'000.0, 1.24}, {1'235'000.0, 1.24}})
        EXPECT_DOUBLE_EQ(Convert("TL", old), fresh) << old;
    EXPECT_DOUBLE_EQ(Convert("YTL", 1.23), 1'230'000);
}

TEST(LiraCalculator, WhatIsHandedOverInBothCurrenciesLeavesADueOrAChange) {
    TCevrim a{.TLTutar = 1'500'000, .TLVerilen = 500'000, .YTLVerilen = 1};
    recalculate(a, Changed::TLTutar);
    EXPECT_DOUBLE_EQ(a.YTLTutar, 1.5);
    EXPECT_EQ(std::vector({a.TLKalan, a.YTLKalan, a.TLParaUstu, a.YTLParaUstu}), std::vector(4, 0.0)) << "paid exactly";

    a.YTLVerilen = 0.5;
    recalculate(a, Changed::Other);
    EXPECT_DOUBLE_EQ(a.TLKalan, 500'000);
    EXPECT_DOUBLE_EQ(a.YTLKalan, 0.5);

    a.YTLTutar = 0.8;
    recalculate(a, Changed::YTLTutar);
    EXPECT_DOUBLE_EQ(a.TLTutar, 800'000);
    EXPECT_DOUBLE_EQ(a.TLParaUstu, 200'000);
    EXPECT_DOUBLE_EQ(a.YTLParaUstu, 0.2);
    EXPECT_DOUBLE_EQ(a.TLKalan, 0);
}

} // namespace
} // namespace kavrel::editions
