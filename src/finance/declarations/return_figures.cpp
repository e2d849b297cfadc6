#include "finance/declarations/return_figures.h"

#include "platform/data/formats.h"

#include <algorithm>

namespace kavrel::returns {
namespace {

double kurus(double amount) { return roundDecimal(amount, 2); }
double atLeastNothing(double amount) { return std::max(kurus(amount), 0.0); }

/// The commercial result with what the law adds back to it, on the side of the form that it falls on.
void addBack(const ProvisionalTaxDeclared& declared, ProvisionalTax& tax) {
    const double result = kurus(declared.commercialProfit - declared.commercialLoss);
    if (result >= 0) {
        tax.profitAndAdditions = kurus(result + declared.nonDeductibleExpenses);
        tax.baseOfDeductions = tax.profitAndAdditions;
    } else {
        tax.lossAndAdditions = kurus(declared.nonDeductibleExpenses + result);
        tax.profit = atLeastNothing(tax.lossAndAdditions);
        tax.loss = atLeastNothing(-tax.lossAndAdditions);
        tax.baseOfDeductions = tax.lossAndAdditions;
    }
}

/// The exemptions apply even to a loss; a profit then takes the previous years' losses and the listed deductions,
/// as far as it goes.
void findBase(const ProvisionalTaxDeclared& declared, ProvisionalTax& tax) {
    tax.baseOfDeductions = kurus(tax.baseOfDeductions - declared.exemptionsEvenAtALoss);
    if (tax.baseOfDeductions < 0) {
        tax.periodLoss = -tax.baseOfDeductions;
        return;
    }
    tax.base = atLeastNothing(tax.baseOfDeductions - declared.previousYearsLosses - declared.deductionsOfAProfit);
    tax.taxedBase = tax.base;
}

void computeTax(const ProvisionalTaxDeclared& declared, ProvisionalTax& tax) {
    tax.computed = kurus(tax.taxedBase * declared.rate / 100);
    tax.afterReduction = atLeastNothing(tax.computed - declared.reductionOfTax);
    tax.due = atLeastNothing(tax.afterReduction - declared.computedInEarlierQuarters);
    tax.setOff = kurus(declared.computedInEarlierQuarters + declared.foreignTaxes + declared.withheldTaxes);
    tax.payable = atLeastNothing(tax.afterReduction - tax.setOff);
    tax.stampDuty = kurus(declared.stampDuty);
}

} // namespace

ProvisionalTax calculateProvisionalTax(const ProvisionalTaxDeclared& declared) {
    ProvisionalTax tax;
    addBack(declared, tax);
    findBase(declared, tax);
    computeTax(declared, tax);
    return tax;
}

WithholdingSummary summariseWithholding(const WithholdingDeclared& declared) {
    WithholdingSummary summary;
    summary.writtenOff = declared.wageIncentive ? atLeastNothing(declared.withheldOnWages) : 0;
    summary.remaining = atLeastNothing(declared.withheld - summary.writtenOff);
    summary.base = kurus(declared.grossPayments);
    summary.accrued = summary.remaining;
    summary.setOff = std::min(atLeastNothing(declared.setOff), summary.accrued);
    summary.payable = kurus(summary.accrued - summary.setOff);
    summary.refundable = atLeastNothing(declared.setOff - summary.accrued);
    summary.stampDuty = kurus(declared.stampDuty);
    return summary;
}

} // namespace kavrel::returns
