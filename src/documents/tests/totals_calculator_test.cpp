#include "documents/totals/totals_calculator.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace kavrel::totals {
namespace {

QString text(std::initializer_list<double> amounts) {
    QStringList texts;
    for (const double amount : amounts)
        texts += QString::number(amount, 'g', 14);
    return texts.join(' ');
}

Line item(double total, double vatRate, double quantity = 1) {
    return {.quantity = quantity, .total = total, .vatRate = vatRate};
}

Line including(double total, double vatRate, double quantity = 1) {
    return {.quantity = quantity, .total = total, .vatRate = vatRate, .vatIncluded = true};
}

TEST(TotalsCalculator, AgreesWithDocumentsWorkedByHand) {
    struct Case {
        const char* name;
        Header header;
        std::vector<Line> lines;
        const char* sums;     ///< discount, VAT, total
        QStringList lineSums; ///< discount, net, VAT
    };
    const Case cases[] = {
        {"only shipping", {.shipping = 10.03, .shippingVatRate = 18, .rounding = -0.04}, {}, "0 1.81 11.8", {}},
        {"cascaded discounts",
         {},
         {{.quantity = 1, .total = 100, .discounts = {5, 10}, .vatRate = 20}},
         "14.5 17.1 102.6",
         {"14.5 85.5 17.1"}},
        {"all header discounts",
         {.firstDiscountAmount = 100, .firstDiscountRate = 10, .secondDiscountRate = 5, .secondDiscountAmount = 20},
         {item(600, 20), item(400, 10)},
         "250.5 119.92 869.42",
         {"150.3 449.7 89.94", "100.2 299.8 29.98"}},
        {"the first line takes the discount's kuruş, the last the net's",
         {.firstDiscountAmount = 10},
         {item(100, 20), item(100, 20), item(100, 20)},
         "10 58 348",
         {"3.34 96.67 19.34", "3.33 96.67 19.33", "3.33 96.66 19.33"}},
        {"a kuruş of discount whose shares are all below half a kuruş goes to the first line",
         {.firstDiscountAmount = 0.01},
         {item(100, 20), item(100, 20), item(100, 20)},
         "0.01 60 359.99",
         {"0.01 100 20", "0 100 20", "0 99.99 20"}},
        {"discounts beyond the gross sum",
         {.firstDiscountAmount = 500},
         {item(10.1, 20), item(20.2, 20)},
         "30.3 0 0",
         {"10.1 0 0", "20.2 0 0"}},
        {"VAT is due on the rate's sum",
         {},
         {item(10.03, 18), item(10.03, 18), item(10.03, 18)},
         "0 5.42 35.51",
         {"0 10.03 1.8", "0 10.03 1.81", "0 10.03 1.81"}},
        {"included VAT", {}, {including(118, 18)}, "0 18 118", {"0 100 18"}},
        {"included VAT that does not divide",
         {},
         {including(10, 18), including(10, 18), including(10, 18)},
         "0 4.58 30",
         {"0 8.47 1.53", "0 8.47 1.53", "0 8.48 1.52"}},
        {"included VAT without a quantity", {}, {including(100, 18, 0)}, "0 15.25 100", {"0 84.75 15.25"}},
        {"lines below half a kuruş get VAT only when their sum has some",
         {},
         {item(0.4, 1), item(0.4, 1)},
         "0 0.01 0.81",
         {"0 0.4 0.01", "0 0.4 0"}},
        {"negative VAT is cut",
         {},
         {item(100, 20), item(-12.36, 10, 0)},
         "0 18.77 106.41",
         {"0 100 20", "0 -12.36 -1.23"}},
        {"the VAT on shipping is cut, and a line takes the rest",
         {.shipping = 10.03, .shippingVatRate = 18},
         {item(100, 18)},
         "0 19.81 129.84",
         {"0 100 18.01"}},
        {"the rate of an empty line is counted; a fourth and a fifth rate keep their lines' kuruş",
         {},
         {{.empty = true, .vatRate = 5},
          item(100, 1),
          item(100, 8),
          item(10.03, 18),
          item(10.03, 18),
          item(10.03, 18),
          item(100, 20),
          item(10.03, 20),
          item(10.03, 20)},
         "0 38.43 388.58",
         {"0 0 0", "0 100 1", "0 100 8", "0 10.03 1.81", "0 10.03 1.81", "0 10.03 1.81", "0 100 20", "0 10.03 2.01",
          "0 10.03 2.01"}},
        {"a third rate is balanced",
         {},
         {item(100, 8), item(0.4, 1), item(0.4, 1), item(10.03, 18), item(10.03, 18), item(10.03, 18)},
         "0 13.43 144.32",
         {"0 100 8", "0 0.4 0.01", "0 0.4 0", "0 10.03 1.8", "0 10.03 1.81", "0 10.03 1.81"}},
        {"excise bears VAT",
         {},
         {{.quantity = 2, .total = 200, .vatRate = 20, .exciseRate = 6.7},
          {.quantity = 1, .total = 100, .vatRate = 20, .exciseRate = 50, .exciseTyped = true, .excise = 5}},
         "0 63.68 382.08",
         {"0 200 42.68", "0 100 21"}},
        {"manual VAT",
         {.shipping = 10, .shippingVatRate = 20, .manualVat = true},
         {{.quantity = 1, .total = 100, .vatRate = 20, .vat = 19.5}},
         "0 19.5 129.5",
         {"0 100 19.5"}},
        {"withholdings of 10, 9 and 30",
         {.withholding = {5, 10}, .incomeTaxRate = 20},
         {item(50, 20), {.quantity = 1, .total = 100, .vatRate = 10, .withholding = {9, 10}}},
         "0 20 121",
         {"0 50 10", "0 100 10"}},
    };
    for (Case document : cases) {
        SCOPED_TRACE(document.name);
        calculate(document.header, document.lines);
        EXPECT_EQ(text({document.header.discount, document.header.vat, document.header.total}), document.sums);
        QStringList lineSums;
        for (const Line& line : document.lines)
            lineSums += text({line.discount, line.netTotal, line.vat});
        EXPECT_EQ(lineSums, document.lineSums);
    }
}

TEST(TotalsCalculator, TheAmountsWithoutVatAreThoseOfTheGoods) {
    struct Case {
        const char* name;
        Header header;
        std::vector<Line> lines;
        const char* withoutVat; ///< gross, discount, subtotal
    };
    const Case cases[] = {
        {"VAT withheld at 7/10", {.withholding = {7, 10}}, {item(1000, 20)}, "1000 0 1000"},
        {"income tax withheld", {.incomeTaxRate = 20}, {item(1000, 20)}, "1000 0 1000"},
        {"excise", {}, {{.quantity = 1, .total = 1000, .vatRate = 20, .exciseRate = 10}}, "1000 0 1000"},
        {"shipping and rounding",
         {.shipping = 50, .shippingVatRate = 20, .rounding = 0.4},
         {item(1000, 20)},
         "1000 0 1000"},
        {"included VAT under a discount", {.firstDiscountRate = 10}, {including(1200, 20)}, "1000 100 900"},
    };
    for (Case document : cases) {
        SCOPED_TRACE(document.name);
        calculate(document.header, document.lines);
        EXPECT_EQ(text({document.header.grossWithoutVat, document.header.discountWithoutVat,
                        document.header.subtotalWithoutVat}),
                  document.withoutVat);
    }
}

class DocumentMaker {
public:
    Header header() {
        Header made{.inForeignCurrency = oneIn(3), .exchangeRate = 34.5678};
        made.firstDiscountAmount = oneIn(4) ? amountUpTo(5) : 0;
        made.firstDiscountRate = oneIn(4) ? amountUpTo(30) : 0;
        made.secondDiscountRate = oneIn(6) ? amountUpTo(10) : 0;
        made.secondDiscountAmount = oneIn(6) ? amountUpTo(2) : 0;
        made.shipping = oneIn(4) ? amountUpTo(500) : 0;
        made.shippingVatRate = 20;
        made.withholding = {7, oneIn(5) ? 10.0 : 0};
        made.incomeTaxRate = oneIn(8) ? 20 : 0;
        return made;
    }

    std::vector<Line> lines() {
        constexpr double rates[] = {0, 1, 8, 10, 18, 20};
        const bool included = oneIn(2), mixed = oneIn(4);
        const int largest = oneIn(4) ? 900'000 : 300;
        std::vector<Line> made(1 + random() % (oneIn(10) ? 60 : 8));
        for (Line& line : made) {
            line = item(20 + amountUpTo(largest), rates[random() % std::size(rates)], oneIn(12) ? 0 : amountUpTo(40));
            line.vatIncluded = mixed ? oneIn(2) : included;
            line.discounts = {oneIn(3) ? amountUpTo(25) : 0, oneIn(6) ? amountUpTo(10) : 0};
            line.exciseRate = !line.vatIncluded && oneIn(8) ? 6.7 : 0;
            line.withholding = {9, oneIn(10) ? 10.0 : 0};
        }
        return made;
    }

private:
    bool oneIn(int chances) { return random() % chances == 0; }
    double amountUpTo(int lira) { return static_cast<double>(1 + random() % (lira * 100)) / 100; }

    std::mt19937 random{2026};
};

/// Those of the lines and of the shipping; only the first three are balanced.
size_t ratesOf(const Header& header, const std::vector<Line>& lines) {
    std::set<double> rates;
    for (const Line& line : lines)
        if (line.vatRate != 0)
            rates.insert(line.vatRate);
    if (header.shipping > 0 && header.shippingVatRate > 0)
        rates.insert(header.shippingVatRate);
    return rates.size();
}

TEST(TotalsCalculator, TheLinesOfGeneratedDocumentsAddUpToTheHeader) {
    const auto kurus = [](double amount) { return std::llround(amount * 100); };
    DocumentMaker maker;
    for (int number = 0; number < 20'000 && !HasFailure(); ++number) {
        SCOPED_TRACE(number);
        Header header = maker.header();
        std::vector<Line> lines = maker.lines();
        calculate(header, lines);

        long long discount = 0, subtotal = 0, vat = 0, payable = 0;
        for (const Line& line : lines) {
            discount += kurus(line.discount);
            subtotal += kurus(line.netTotal) + (line.vatIncluded ? kurus(line.vat) : 0);
            vat += kurus(line.vat);
            payable += kurus(line.netTotal) + kurus(line.excise) + kurus(line.vat);
        }
        const long long shippingVat = kurus(header.vat) - vat;
        EXPECT_EQ(discount, kurus(header.discount));
        EXPECT_EQ(subtotal, kurus(header.subtotal));
        if (ratesOf(header, lines) <= 3)
            EXPECT_LT(std::abs(shippingVat - header.shipping * header.shippingVatRate), 0.999);
        EXPECT_EQ(payable + kurus(header.shipping) + shippingVat - kurus(header.withheldVat + header.withheldIncomeTax),
                  kurus(header.total));
        EXPECT_EQ(kurus(header.totalInCurrency * (header.inForeignCurrency ? header.exchangeRate : 1)),
                  kurus(header.total));
    }
}

} // namespace
} // namespace kavrel::totals
