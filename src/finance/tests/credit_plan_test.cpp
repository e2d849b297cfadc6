#include "finance/banks/credit_plan.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

const CreditTerms tenThousand{.drawn = {2026, 1, 15},
                              .principal = 10000,
                              .ratePer30Days = 1,
                              .instalments = 12,
                              .periodDays = 30,
                              .kkdf = 15,
                              .bsmv = 5};

TEST(CreditPlan, TheInterestBearsBothTaxesAndTheLastInstalmentRepaysTheRest) {
    EXPECT_EQ(annuity(12, 10000, 1, 15, 5), 899.75);
    const std::vector<CreditInstalment> plan = creditPlan(tenThousand);
    ASSERT_EQ(plan.size(), 12u);
    const CreditInstalment& first = plan.front();
    EXPECT_EQ(first.due, QDate(2026, 2, 14));
    EXPECT_EQ(first.amount, 899.75);
    EXPECT_EQ(first.interest, 100);
    EXPECT_EQ(first.kkdf, 15);
    EXPECT_EQ(first.bsmv, 5);
    EXPECT_EQ(first.remaining, 10000 - (899.75 - 120));
    EXPECT_EQ(plan[2].interest, 84.31);
    EXPECT_EQ(plan.back().amount, 899.82);
    EXPECT_EQ(plan.back().remaining, 0);
    EXPECT_EQ(plan.back().due, QDate(2027, 1, 10));
}

TEST(CreditPlan, APeriodCountsItsWholeMonthsForTheRate) {
    CreditTerms terms = tenThousand;
    terms.periodDays = 45;
    const std::vector<CreditInstalment> plan = creditPlan(terms);
    EXPECT_EQ(plan.front().interest, 100);
    EXPECT_EQ(plan[1].due, QDate(2026, 4, 15));

    for (const auto& [days, rate] : {std::pair{29, 1.0}, {30, 0.0}}) {
        terms.periodDays = days;
        terms.ratePer30Days = rate;
        EXPECT_EQ(periodicRate(terms), 0);
        EXPECT_TRUE(creditPlan(terms).empty());
    }
    terms.periodDays = 60;
    terms.ratePer30Days = 1.5;
    EXPECT_EQ(periodicRate(terms), 3);
}

} // namespace
} // namespace kavrel
