#include "documents/totals/totals_calculator.h"

#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "documents/totals/percentages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace kavrel::totals {
namespace {

using Sum = long double;

constexpr double Kurus = 0.01;
/// The rates whose lines take up the kuruş by which their VAT misses the VAT of the rate's sum.
constexpr size_t BalancedRates = 3;

/// A difference of large amounts keeps their binary noise, which must not decide a cut or a comparison.
double tidy(Sum amount) { return static_cast<double>(std::round(amount * 1e9L) / 1e9L); }
double rounded(Sum amount) { return MyRound(tidy(amount), RoundToKurus); }
double cut(Sum amount) { return MyRound(tidy(amount), 2); }

void moveByKurus(double& amount, bool up) { amount = tidy(amount + (up ? Kurus : -Kurus)); }

double withheld(const Withholding& share, double vat) {
    return vat > 0 && share.divisor > 0 ? rounded(share.multiplier / share.divisor * vat) : 0;
}

/// The lines of one VAT rate.
struct VatGroup {
    double rate = 0;
    std::vector<Line*> lines = {};
    Sum exactBase = 0;
    Sum roundedBase = 0;
    double vatOfLines = 0;
    double vatDue = 0;
};

class Calculation {
public:
    Calculation(Header& header, std::span<Line> lines) : header(header), allLines(lines) {}

    void run() {
        sumGrossAndOwnDiscounts();
        applyHeaderDiscounts();
        for (Line* line : lines)
            calculateLine(*line);
        netOutsideBaBs = sumOf(&Line::netTotal, &Line::outsideBaBs);
        balanceDiscounts();
        calculateVat();
        balanceSubtotal();
        calculateWithholdings();
        calculateDueDates();
        calculateTotal();
        calculateAmountsWithoutVat();
    }

private:
    // Discounts

    void sumGrossAndOwnDiscounts() {
        Sum gross = 0, discounts = 0;
        for (Line& line : allLines) {
            const double own = IskontoBul(line.total, line.discounts);
            gross += line.total;
            discounts += own;
            // Rates are numbered as they first appear, on any line.
            if (line.vatRate != 0)
                groupOf(line.vatRate);
            if (!line.empty) {
                line.discount = own;
                lines.push_back(&line);
            }
        }
        header.gross = tidy(gross);
        ownDiscounts = rounded(discounts);
    }

    /// Finds what all discounts leave of the gross sum.
    void applyHeaderDiscounts() {
        Sum left = header.gross - ownDiscounts - header.firstDiscountAmount;
        const double first = rounded(header.firstDiscountRate * left / 100);
        left -= first;
        const double second = rounded(header.secondDiscountRate * left / 100);
        const double amounts = rounded(header.firstDiscountAmount + ownDiscounts);
        remainder = tidy(Sum(header.gross) - amounts - first - second - header.secondDiscountAmount);
    }

    Sum withHeaderDiscounts(double total, Sum discount) const {
        if (remainder > 0 || (allLines.size() == 1 && !SameFloat(ownDiscounts, header.gross)))
            discount += (total - discount) * SafeDivide(header.firstDiscountAmount, header.gross - ownDiscounts);
        discount += header.firstDiscountRate * (total - discount) / 100;
        discount += header.secondDiscountRate * (total - discount) / 100;
        // When the discounts consume the document, nothing is left of any line.
        const double lastShare =
            remainder > 0 ? SafeDivide(header.secondDiscountAmount, remainder + header.secondDiscountAmount) : 1;
        return lastShare > 0 ? discount + (total - discount) * lastShare : discount;
    }

    /// The first line with a discount takes what the rounded ones differ from their exact sum. When every line's share
    /// is below half a kuruş, the first line that has a share takes it, or the lines would not add up to the header.
    void balanceDiscounts() {
        header.discount = rounded(exactDiscounts);
        header.subtotal = tidy(header.gross - header.discount);
        auto first = std::ranges::find_if(lines, [](const Line* line) { return line->discount > 0; });
        if (first == lines.end())
            first = std::ranges::find_if(lines, [&](const Line* line) { return exactDiscountOf[line] > 0; });
        if (first != lines.end())
            (*first)->discount = tidy((*first)->discount + header.discount - sumOf(&Line::discount));
    }

    // Lines

    void calculateLine(Line& line) {
        const Sum discount = withHeaderDiscounts(line.total, line.discount);
        exactDiscounts += discount;
        exactDiscountOf[&line] = discount;
        line.discount = rounded(discount);
        if (line.exchangeRate > 0)
            line.discountInCurrency = line.discount / line.exchangeRate;

        const double exactNet = calculateNet(line, static_cast<double>(line.total - discount));
        if (!line.exciseTyped)
            line.excise = rounded(PercentOf(line.netTotal, line.exciseRate));
        if (!header.manualVat) {
            const bool belowHalfKurus = line.quantity > 0 && tidy(line.vatRate * (exactNet + line.excise)) < 0.5;
            line.vat = belowHalfKurus ? 0 : rounded((line.netTotal + line.excise) * line.vatRate / 100);
        }
        line.withheldVat = 0;

        if (line.vatRate != 0) {
            VatGroup& group = groupOf(line.vatRate);
            group.lines.push_back(&line);
            group.exactBase += Sum(exactNet) + line.excise;
            group.roundedBase += Sum(line.netTotal) + line.excise;
            group.vatOfLines = tidy(group.vatOfLines + line.vat);
        }
    }

    /// Answers the net amount before it is rounded.
    static double calculateNet(Line& line, double discounted) {
        const double includedRate = line.vatIncluded ? line.vatRate : 0;
        if (line.quantity <= 0)
            return line.netTotal = NetOfVat(discounted, includedRate);
        line.netPrice = NetOfVat(SafeDivide(discounted, line.quantity), includedRate);
        line.netTotal = rounded(line.quantity * line.netPrice);
        return line.quantity * line.netPrice;
    }

    // VAT

    VatGroup& groupOf(double rate) {
        const auto found = std::ranges::find(groups, rate, &VatGroup::rate);
        return found != groups.end() ? *found : groups.emplace_back(VatGroup{.rate = rate});
    }

    void calculateVat() {
        if (header.manualVat) {
            header.vat = sumOf(&Line::vat);
            return;
        }
        addShipping();
        Sum vat = 0;
        for (size_t number = 0; number < groups.size(); ++number) {
            VatGroup& group = groups[number];
            group.vatDue = rounded(group.exactBase * group.rate / 100);
            vat += group.vatDue;
            if (group.vatDue != 0 && number < BalancedRates) {
                balanceVat(group);
                balanceNet(group);
            }
        }
        header.vat = tidy(vat);
    }

    void addShipping() {
        if (header.shipping <= 0 || header.shippingVatRate <= 0)
            return;
        VatGroup& group = groupOf(header.shippingVatRate);
        group.exactBase += header.shipping;
        group.roundedBase += header.shipping;
        group.vatOfLines = cut(header.shipping * group.rate / 100 + group.vatOfLines);
    }

    /// From the top; a line without VAT gets some only when the others were not enough.
    static void balanceVat(VatGroup& group) {
        for (const bool anyLine : {false, true}) {
            for (Line* line : group.lines) {
                if (group.vatOfLines == group.vatDue)
                    return;
                if (anyLine || line->vat > 0 || line->vatIncluded) {
                    const bool up = group.vatDue > group.vatOfLines;
                    moveByKurus(line->vat, up);
                    moveByKurus(group.vatOfLines, up);
                }
            }
        }
    }

    /// From the bottom.
    static void balanceNet(VatGroup& group) {
        const double target = rounded(group.exactBase);
        for (auto line = group.lines.rbegin(); line != group.lines.rend(); ++line) {
            if (rounded(group.roundedBase) == target)
                return;
            const bool up = group.exactBase >= group.roundedBase;
            moveByKurus((*line)->netTotal, up);
            group.roundedBase += up ? Kurus : -Kurus;
        }
    }

    // The document

    double sumOf(double Line::*amount, bool Line::*only = nullptr) const {
        Sum sum = 0;
        for (const Line* line : lines)
            if (!only || line->*only)
                sum += line->*amount;
        return tidy(sum);
    }

    static void measureDiscountWithoutVat(Line& line) {
        const double share = SafeDivide(line.discount, line.total);
        const double gross = rounded(SafeDivide(line.netTotal * line.total, tidy(line.total - line.discount)));
        line.discountWithoutVat = rounded(share * gross);
    }

    /// From the top, until the lines' net amounts and the VAT that their prices include make the subtotal.
    void balanceSubtotal() {
        for (Line* line : lines) {
            // What must add up is what is stored, and the net amount of a line without quantity is not rounded yet.
            if (line->quantity <= 0)
                line->netTotal = SimpleRoundTo(line->netTotal);
            if (line->netTotal > 0)
                measureDiscountWithoutVat(*line);
        }
        includedVat = sumOf(&Line::vat, &Line::vatIncluded);
        double sum = tidy(sumOf(&Line::netTotal) + includedVat);
        for (Line* line : lines) {
            // SameFloat alone would overlook a kuruş from 100,000 lira on.
            if (SameFloat(sum, header.subtotal) && std::abs(sum - header.subtotal) < Kurus / 2)
                return;
            if (line->netTotal > 0) {
                const bool up = sum < header.subtotal;
                moveByKurus(line->netTotal, up);
                moveByKurus(sum, up);
            }
        }
    }

    void calculateWithholdings() {
        Sum ofLines = 0;
        if (std::ranges::any_of(lines, [](const Line* line) { return line->withholding.divisor > 0; })) {
            for (Line& line : allLines) {
                if (line.vat > 0 && line.withholding.divisor > 0)
                    line.withheldVat = withheld(line.withholding, line.vat);
                ofLines += line.withheldVat;
            }
        }
        if (header.withholdsVat)
            header.withheldVat = tidy(withheld(header.withholding, header.vat) + ofLines);
        if (header.withholdsIncomeTax)
            header.withheldIncomeTax =
                header.incomeTaxRate > 0 ? rounded(header.incomeTaxRate * header.gross / 100) : 0;
    }

    void calculateDueDates() {
        Sum weightedDays = 0;
        for (Line* line : lines) {
            if (line->dueDate == 0)
                line->dueDate = header.dueDate;
            if (line->dueDate > 0)
                weightedDays += Sum(line->dueDate - header.date) * line->total;
        }
        if (header.averageDueDate && header.gross > 0 && weightedDays > 0)
            header.dueDate = header.date + std::trunc(tidy(weightedDays / header.gross));
    }

    void calculateTotal() {
        header.excise = rounded(sumOf(&Line::excise));
        const Sum total = Sum(header.rounding) + header.subtotal - includedVat + header.vat + header.excise -
                          header.withheldVat - header.withheldIncomeTax + header.shipping;
        header.total = CutRound(tidy(total), 2);

        if (!header.inForeignCurrency)
            header.totalInCurrency = header.total;
        else if (header.exchangeRate > 0)
            header.totalInCurrency = header.total / header.exchangeRate + header.roundingInCurrency;
        else
            header.totalInCurrency = 0;
        header.baBsTotal = header.producerReceipt ? header.gross : tidy(header.total - netOutsideBaBs);
    }

    /// The goods and services without VAT: what the lines come to after discounts, before the taxes, the withholdings,
    /// the shipping and the rounding that the total then adds or takes off.
    void calculateAmountsWithoutVat() {
        if (header.gross <= 0)
            return;
        header.subtotalWithoutVat = tidy(Sum(header.subtotal) - includedVat);
        const double share = header.discount / header.gross;
        if (header.subtotal > 0)
            header.grossWithoutVat = rounded(Sum(header.subtotalWithoutVat) * header.gross / header.subtotal);
        header.discountWithoutVat = rounded(share * header.grossWithoutVat);
    }

    Header& header;
    std::span<Line> allLines;
    std::vector<Line*> lines; ///< those that are not empty
    std::vector<VatGroup> groups;
    double ownDiscounts = 0; ///< of the lines, without the header's
    double remainder = 0;
    Sum exactDiscounts = 0;
    std::map<const Line*, Sum> exactDiscountOf; ///< of the lines that are not empty
    double includedVat = 0;
    double netOutsideBaBs = 0; ///< before any kuruş is moved
};

} // namespace

void calculate(Header& header, std::span<Line> lines) { Calculation(header, lines).run(); }

} // namespace kavrel::totals
