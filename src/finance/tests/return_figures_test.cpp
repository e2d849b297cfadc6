#include "finance/declarations/return_figures.h"

#include <gmock/gmock.h>

#include <vector>

namespace kavrel::returns {
namespace {

/// KIT, ZIT, TZ, TK, IET, DZ, GVM, GVM_I, HGV, ISHGV, OGGV, MEGVYUOVTTT, OGV, DV.
std::vector<double> figures(const ProvisionalTax& tax) {
    return {tax.profitAndAdditions,
            tax.lossAndAdditions,
            tax.loss,
            tax.profit,
            tax.baseOfDeductions,
            tax.periodLoss,
            tax.base,
            tax.taxedBase,
            tax.computed,
            tax.afterReduction,
            tax.due,
            tax.setOff,
            tax.payable,
            tax.stampDuty};
}

struct ProvisionalCase {
    const char* story;
    ProvisionalTaxDeclared declared;
    std::vector<double> expected;
};

TEST(ProvisionalTax, FollowsTheReturnFromTheCommercialResultToTheTaxPayable) {
    const ProvisionalCase cases[] = {
        {"a profit takes its additions, exemptions, losses and deductions; earlier quarters and set-offs are deducted",
         {.commercialProfit = 100000,
          .nonDeductibleExpenses = 5000,
          .exemptionsEvenAtALoss = 2000,
          .previousYearsLosses = 10000,
          .deductionsOfAProfit = 3000,
          .rate = 25,
          .computedInEarlierQuarters = 12000,
          .foreignTaxes = 500,
          .withheldTaxes = 1000,
          .stampDuty = 1000},
         {105000, 0, 0, 0, 103000, 0, 90000, 90000, 22500, 22500, 10500, 13500, 9000, 1000}},
        {"additions greater than the loss make a profit",
         {.commercialLoss = 4000, .nonDeductibleExpenses = 6000, .previousYearsLosses = 1000, .rate = 25},
         {0, 2000, 0, 2000, 2000, 0, 1000, 1000, 250, 250, 250, 0, 250, 0}},
        {"a loss after the exemptions is the period's loss and leaves no tax, whatever the earlier quarters paid",
         {.commercialLoss = 10000,
          .nonDeductibleExpenses = 3000,
          .exemptionsEvenAtALoss = 500,
          .rate = 25,
          .computedInEarlierQuarters = 800},
         {0, -7000, 7000, 0, -7500, 7500, 0, 0, 0, 0, 0, 800, 0, 0}},
        {"earlier losses greater than the profit leave no base, and no loss of the period either",
         {.commercialProfit = 5000, .previousYearsLosses = 8000, .rate = 25},
         {5000, 0, 0, 0, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the reduction of Law 4325 comes off the computed tax; earlier quarters above it leave nothing to pay",
         {.commercialProfit = 10000, .rate = 25, .reductionOfTax = 100, .computedInEarlierQuarters = 3000},
         {10000, 0, 0, 0, 10000, 0, 10000, 10000, 2500, 2400, 0, 3000, 0, 0}},
        {"the tax is rounded to the kuruş, half away from zero",
         {.commercialProfit = 1234.5, .rate = 25},
         {1234.5, 0, 0, 0, 1234.5, 0, 1234.5, 1234.5, 308.63, 308.63, 308.63, 0, 308.63, 0}},
        {"a return without a rate computes no tax",
         {.commercialProfit = 1000},
         {1000, 0, 0, 0, 1000, 0, 1000, 1000, 0, 0, 0, 0, 0, 0}},
    };
    for (const ProvisionalCase& example : cases)
        EXPECT_THAT(figures(calculateProvisionalTax(example.declared)), testing::ElementsAreArray(example.expected))
            << example.story;
}

/// VTIC1, VTIC2, VBMATRAH, VBTAHAKKUK, VBMAHSUP, VBODENECEKVERGI, VBIADEEDILECEK, VBODENECEKDV.
std::vector<double> figures(const WithholdingSummary& summary) {
    return {summary.writtenOff, summary.remaining, summary.base,       summary.accrued,
            summary.setOff,     summary.payable,   summary.refundable, summary.stampDuty};
}

TEST(WithholdingSummary, AccruesWhatIsWithheldLessTheWriteOffAndSetsOffNoMoreThanThat) {
    const std::pair<WithholdingDeclared, std::vector<double>> cases[] = {
        {{.grossPayments = 10000, .withheld = 1500, .withheldOnWages = 1000, .setOff = 200, .stampDuty = 75.9},
         {0, 1500, 10000, 1500, 200, 1300, 0, 75.9}},
        {{.grossPayments = 10000, .withheld = 1500, .withheldOnWages = 1000, .wageIncentive = true, .setOff = 200},
         {1000, 500, 10000, 500, 200, 300, 0, 0}},
        {{.grossPayments = 800, .withheld = 100, .setOff = 250}, {0, 100, 800, 100, 100, 0, 150, 0}},
    };
    for (const auto& [declared, expected] : cases)
        EXPECT_THAT(figures(summariseWithholding(declared)), testing::ElementsAreArray(expected));
}

} // namespace
} // namespace kavrel::returns
