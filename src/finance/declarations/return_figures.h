#pragma once

/// The figures that the provisional tax and withholding returns work out from what they declare. Amounts are in
/// local money and rounded to the kuruş; rates are numbers of percent.
namespace kavrel::returns {

/// What a corporate provisional tax return declares for the months of the year up to the end of its quarter.
struct ProvisionalTaxDeclared {
    double commercialProfit = 0, commercialLoss = 0; ///< of the commercial balance sheet
    double nonDeductibleExpenses = 0;                ///< added back to the result
    double exemptionsEvenAtALoss = 0;                ///< deducted whether there is a profit or not
    double previousYearsLosses = 0;                  ///< that may be set off against the profit
    double deductionsOfAProfit = 0;                  ///< the listed deductions, which only a profit takes
    double rate = 0;
    double reductionOfTax = 0;                  ///< the provisional tax that Law 4325 lets the company deduct
    double computedInEarlierQuarters = 0;       ///< of the same year
    double foreignTaxes = 0, withheldTaxes = 0; ///< to be set off against the tax
    double stampDuty = 0;
};

struct ProvisionalTax {
    double profitAndAdditions = 0; ///< KIT, with a commercial profit
    double lossAndAdditions = 0;   ///< ZIT, with a commercial loss: the additions less the loss, below 0 a loss
    double loss = 0, profit = 0;   ///< TZ and TK: the two sides of ZIT
    double baseOfDeductions = 0;   ///< IET: what is left after the exemptions, below 0 a loss
    double periodLoss = 0;         ///< DZ
    double base = 0;               ///< GVM, after the previous years' losses and the listed deductions
    double taxedBase = 0;          ///< GVM_I: the base that the rate applies to
    double computed = 0;           ///< HGV
    double afterReduction = 0;     ///< ISHGV
    double due = 0;                ///< OGGV: what the quarter adds to the earlier quarters' tax
    double setOff = 0;             ///< MEGVYUOVTTT: the earlier quarters' tax, foreign and withheld taxes
    double payable = 0;            ///< OGV
    double stampDuty = 0;          ///< DV
};

/// The provisional tax is computed on the result of the year so far; what the earlier quarters computed, and the
/// taxes paid abroad or withheld, are set off against it, and none of it is paid back.
ProvisionalTax calculateProvisionalTax(const ProvisionalTaxDeclared& declared);

/// What a withholding return declares: the sums of its lines of bases and the taxes to be set off.
struct WithholdingDeclared {
    double grossPayments = 0, withheld = 0; ///< of all lines of payments
    double withheldOnWages = 0;             ///< of the lines of wage payments
    bool wageIncentive = false;             ///< the employer has the income tax on wages written off (Law 5084)
    double setOff = 0;                      ///< VTIC3: the taxes to be set off
    double stampDuty = 0;                   ///< on the withholdings
};

struct WithholdingSummary {
    double writtenOff = 0; ///< VTIC1
    double remaining = 0;  ///< VTIC2: the income tax withheld that is left after the write-off
    double base = 0;       ///< VBMATRAH
    double accrued = 0;    ///< VBTAHAKKUK
    double setOff = 0;     ///< VBMAHSUP: no more than what accrued
    double payable = 0;    ///< VBODENECEKVERGI
    double refundable = 0; ///< VBIADEEDILECEK: what the set-off exceeds
    double stampDuty = 0;  ///< VBODENECEKDV
};

WithholdingSummary summariseWithholding(const WithholdingDeclared& declared);

} // namespace kavrel::returns
