#include "documents/prices/line_amounts.h"

#include "core/data/field_copy.h"
#include "core/lookups/quick_search.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "documents/totals/percentages.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

/// Where the line has the field, and it holds something else.
void store(DataSet& line, const char* name, double amount) {
    if (Field* field = line.FindField(name); field && field->converted(amount) != field->value())
        *field = amount;
}

bool headerIsInLocalMoney(const DataSet& line) {
    const DataSet* header = masterRecordOf(line);
    return header && isLocalCurrency(FieldValueOrDefault(*header, "CURRCODE", "").toString());
}

/// A line with a quantity. The amounts are worked out here first, since their fields may round them.
class PricedLine {
public:
    explicit PricedLine(DataSet& line) : line(line) {}

    void follow(const QString& changed) {
        const bool counted = changed.startsWith("QUANTITY") || changed == "QTYSELECT";
        if (changed == "PRICE" || (counted && isInLocalMoney(line["CURRCODE"].AsString())))
            followPrice();
        else if (changed == "TOTAL")
            followTotal();
        else if (changed == "CURRTOTAL")
            followCurrencyTotal();
        else
            followCurrencyPrice();

        store(line, "PRICE", price);
        store(line, "CURRPRICE", currencyPrice);
        store(line, "CURRTOTAL", currencyTotal);
        store(line, "TOTAL", MyRound(total, RoundToKurus));
    }

private:
    double units() const { return quantity.AsFloat() != 0 ? quantity.AsFloat() : 1; }

    void followPrice() {
        total = units() * price;
        deriveCurrencyAmounts();
    }

    void followTotal() {
        divide(total, price);
        deriveCurrencyAmounts();
    }

    void followCurrencyPrice() {
        currencyTotal = units() * currencyPrice;
        if (headerIsInLocalMoney(line))
            return deriveLocalAmounts();
        // What is owed is the rounded foreign amount.
        total = MyRound(currencyTotal, RoundToKurus) * rate;
        price = CutRound(CutRound(total / units(), 6), 5);
    }

    void followCurrencyTotal() {
        divide(currencyTotal, currencyPrice);
        deriveLocalAmounts();
    }

    /// A typed total gives the price; with a price and no quantity yet, it gives the quantity.
    void divide(double typedTotal, double& unitPrice) {
        if (quantity.AsFloat() != 0 || unitPrice <= 0) {
            unitPrice = typedTotal / units();
            return;
        }
        quantity = typedTotal / unitPrice;
        if (FieldValueOrDefault(line, "STOCKID", 0).toInt() != 0)
            BirimCevrimleri(line, quantity.FieldName());
    }

    void deriveCurrencyAmounts() {
        if (rate > 0)
            currencyPrice = price / rate;
        currencyTotal = units() * currencyPrice;
    }

    void deriveLocalAmounts() {
        price = rate * currencyPrice;
        total = units() * price;
    }

    DataSet& line;
    Field& quantity = pricedQuantity(line);
    const double rate = line["CURREXC"].AsFloat();
    double price = line["PRICE"].AsFloat(), total = line["TOTAL"].AsFloat();
    double currencyPrice = line["CURRPRICE"].AsFloat(), currencyTotal = line["CURRTOTAL"].AsFloat();
};

/// A line without a quantity. When it has no rate, its two totals give one.
void recalcMoneyLine(DataSet& line, const QString& changed) {
    const double rate = line["CURREXC"].AsFloat(), currencyTotal = line["CURRTOTAL"].AsFloat();
    double total = line["TOTAL"].AsFloat();
    if (rate > 0 && changed == "TOTAL")
        store(line, "CURRTOTAL", total / rate);
    else if (rate > 0 && (changed == "CURRTOTAL" || changed == "CURREXC" || changed == "CURRDATE"))
        total = currencyTotal * rate;
    else if (rate <= 0 && currencyTotal > 0)
        store(line, "CURREXC", total / currencyTotal);
    store(line, "TOTAL", MyRound(total, RoundToKurus));
}

/// Kilograms a metre, for a line that converts by them; otherwise 0.
double fabricWeight(const DataSet& line) {
    if (!line.has("WIDTH") || !line.has("GRAMS") || FieldValueOrDefault(line, "NOTCONVERTUNIT", true).toBool())
        return 0;
    const double centimetres = line["WIDTH"].AsFloat(), grams = line["GRAMS"].AsFloat();
    return centimetres > 0 && grams > 0 && IsErpTypeIn("B") ? centimetres * grams / (100 * 1000) : 0;
}

} // namespace

bool isInLocalMoney(const QString& currency) { return currency.isEmpty() || isLocalCurrency(currency); }

Field& pricedQuantity(DataSet& line) {
    Field* selected = line.FindField("QUANTITY" + FieldValueOrDefault(line, "QTYSELECT", "").toString().trimmed());
    return selected ? *selected : line["QUANTITY"];
}

void RecalcLineAmounts(Field& changed) {
    static const QStringList amountFields{"TOTAL",     "PRICE",   "QTYSELECT", "CURRPRICE",
                                          "CURRTOTAL", "CURREXC", "CURRDATE"};
    const QString name = changed.FieldName().toUpper();
    if (!name.startsWith("QUANTITY") && !amountFields.contains(name))
        return;
    DataSet& line = changed.dataSet();
    if (line.has("QUANTITY"))
        PricedLine(line).follow(name);
    else
        recalcMoneyLine(line, name);
}

LineNet lineNetOf(const DataSet& line, const Field& quantityField) {
    const auto number = [&](const char* name) { return FieldValueOrDefault(line, name, 0).toDouble(); };
    const double quantity = quantityField.AsFloat();
    const double includedRate = FieldValueOrDefault(line, "VATINOUT", false).toBool() ? number("VAT") : 0;
    const double gross =
        quantity > 0 ? quantity * NetOfVat(number("PRICE"), includedRate) : NetOfVat(number("TOTAL"), includedRate);
    const double discount = IskontoBul(gross, {number("DISCOUNT1"), number("DISCOUNT2"), number("DISCOUNT3"),
                                               number("DISCOUNT4"), number("DISCOUNT5"), number("DISCOUNT6")});
    return {.discount = discount, .net = gross - discount};
}

void recalcLineNetAmounts(const DataSet& header, DataSet& line, const Field& quantityField) {
    const auto number = [&](const char* name) { return FieldValueOrDefault(line, name, 0).toDouble(); };
    const double quantity = quantityField.AsFloat();
    const auto [discount, net] = lineNetOf(line, quantityField);

    store(line, "NETPRICE", quantity > 0 ? net / quantity : 0);
    store(line, "NETTOTAL", net);
    store(line, "DISCOUNTTOTAL", discount);
    if (number("CURREXC") > 0)
        store(line, "DISCOUNTCURRTOTAL", discount / number("CURREXC"));
    if (!FieldValueOrDefault(header, "MANUELVAT", true).toBool())
        store(line, "VATTOTAL", PercentOf(net, number("VAT")));
    if (FieldValueOrDefault(line, "OTVRATE", true).toBool())
        store(line, "TAXPRIVATETOTAL", PercentOf(net, number("TAXPRIVATE")));
}

void ConvertLineUnits(DataSet& line, const QString& changedField) {
    if (line["STOCKID"].AsInteger() == 0)
        return;
    const double weight = fabricWeight(line);
    if (weight > 0 && sameName(changedField, "QUANTITY"))
        store(line, "QUANTITY2", withoutBinaryNoise(line["QUANTITY"].AsFloat() / weight));
    else if (weight > 0 && sameName(changedField, "QUANTITY2"))
        store(line, "QUANTITY", withoutBinaryNoise(line["QUANTITY2"].AsFloat() * weight));
    else
        BirimCevrimleri(line, changedField);
}

} // namespace kavrel
