#include "documents/weighbridge/weighbridge_rules.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace kavrel::weighbridge {
namespace {

/// a / b, and 0 when either is 0.
double share(double a, double b) { return a == 0 || b == 0 ? 0 : a / b; }

double toKurus(double amount) { return std::round(amount * 100) / 100; }

} // namespace

double netWeight(double first, double second, double current) {
    if (second == 0)
        return 0;
    if (second < 0)
        return current;
    return std::abs(second - first);
}

double grossAmount(const Amounts& a) { return share(a.price * a.net, 1000) + a.shipping; }

double ticketTotal(const Amounts& a) {
    // The amount before VAT is stored first, and read back to the kuruş.
    const double beforeVat = toKurus(grossAmount(a));
    return toKurus(beforeVat * (1 + share(a.vatRate, 100)) - a.discount);
}

std::optional<double> cubicMetres(double net, const UnitFactors& units) {
    if (!units.mainUnitIsKg || units.multiplier <= 0)
        return {};
    return share(net, units.divisor) * units.multiplier;
}

double calculatedKg(double cubicMetres, const UnitFactors& units) {
    if (cubicMetres <= 0 || units.divisor <= 0 || units.multiplier <= 0)
        return 0;
    return units.mainUnitIsKg ? cubicMetres * units.divisor / units.multiplier
                              : cubicMetres * units.multiplier / units.divisor;
}

DocumentKinds documentKinds(bool goodsEnter, bool Faturalastir) {
    const int document = (goodsEnter ? 200 : 100) + (Faturalastir ? 1 : 2);
    return {document, goodsEnter ? 203 : 103, Faturalastir ? "INVOICE" : "DELIVERY",
            Faturalastir ? "INVOICEITEM" : "DELIVERYITEM"};
}

double linePrice(double orderPrice, double ticketPricePerTon, double stockPricePerTon) {
    if (orderPrice > 0)
        return orderPrice;
    if (ticketPricePerTon != 0)
        return ticketPricePerTon / 1000;
    return stockPricePerTon / 1000;
}

std::pair<QString, QString> driverNames(const QString& driver) {
    static const QRegularExpression blanks("\\s+");
    const QStringList words = driver.split(blanks, Qt::SkipEmptyParts);
    return {words.value(0), words.value(1)};
}

bool keepsDispatchNumber(const QString& number) {
    bool leadingNumber = false;
    number.left(3).toInt(&leadingNumber);
    return (number.size() >= 3 && leadingNumber) || number.size() >= 16;
}

} // namespace kavrel::weighbridge
