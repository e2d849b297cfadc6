#pragma once

#include <array>
#include <span>

/// The arithmetic of a priced document. Amounts are in local money, rates are numbers of percent, dates count days.
namespace kavrel::totals {

/// The share of the VAT that the buyer withholds, such as 5/10. None unless the divisor is above 0.
struct Withholding {
    double multiplier = 0;
    double divisor = 0;
};

struct Line {
    bool empty = false; ///< without a card: its total counts, but it gets no discount and no tax
    double quantity = 0;
    double total = 0;                     ///< before discounts
    std::array<double, 6> discounts = {}; ///< each of what the earlier ones left
    double vatRate = 0;
    bool vatIncluded = false;
    double exciseRate = 0;    ///< special consumption tax (ÖTV)
    bool exciseTyped = false; ///< `excise` stays as it is
    Withholding withholding = {};
    double exchangeRate = 0;
    bool outsideBaBs = false; ///< does not count for the BA/BS notification forms

    // Results. What does not apply to a line keeps its value.
    double dueDate = 0;
    double netPrice = 0, netTotal = 0; ///< after all discounts, without taxes
    double excise = 0;
    double vat = 0;
    double withheldVat = 0;
    double discount = 0; ///< with its share of the header's discounts
    double discountInCurrency = 0, discountWithoutVat = 0;
};

struct Header {
    // The discounts of the whole document, in the order in which they apply
    double firstDiscountAmount = 0, firstDiscountRate = 0, secondDiscountRate = 0, secondDiscountAmount = 0;
    double shipping = 0, shippingVatRate = 0;
    bool manualVat = false; ///< the lines' `vat` stays as it is
    Withholding withholding = {};
    bool withholdsVat = true;                    ///< false: `withheldVat` stays as it is
    double incomeTaxRate = 0;                    ///< withheld from the gross sum (stopaj)
    bool withholdsIncomeTax = true;              ///< false: `withheldIncomeTax` stays as it is
    double rounding = 0, roundingInCurrency = 0; ///< added to the totals
    bool inForeignCurrency = false;
    double exchangeRate = 0;
    double date = 0;
    bool averageDueDate = false; ///< `dueDate` follows the lines'
    bool producerReceipt = false;

    // Results. What does not apply keeps its value.
    double dueDate = 0;
    double gross = 0, discount = 0, subtotal = 0;
    double vat = 0, excise = 0;
    double withheldVat = 0, withheldIncomeTax = 0;
    double total = 0, totalInCurrency = 0;
    double grossWithoutVat = 0, discountWithoutVat = 0, subtotalWithoutVat = 0;
    double baBsTotal = 0;
};

/// Fills in the results. VAT is due on the sum of each rate, so the lines of the first three rates take up the
/// rounding differences, a kuruş at a time; those of any further rate keep their own.
void calculate(Header& header, std::span<Line> lines);

} // namespace kavrel::totals
