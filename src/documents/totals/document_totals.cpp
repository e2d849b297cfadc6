// Carries a document's values from its datasets to the calculator, and the results back.
#include "documents/totals/document_totals.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "documents/prices/line_amounts.h"
#include "documents/saving/document_save.h"
#include "documents/totals/totals_calculator.h"
#include "forms/base/form_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

using totals::Header;
using totals::Line;

enum Presence { Required, Optional };

/// A field and the number that it holds.
template <class Record>
struct Amount {
    const char* field;
    double Record::*member;
    Presence presence = Required;
};

constexpr Amount<Header> headerInputs[] = {
    {"DISCOUNTTOTAL1", &Header::firstDiscountAmount},
    {"DISCOUNT1", &Header::firstDiscountRate},
    {"DISCOUNT2", &Header::secondDiscountRate},
    {"DISCOUNTTOTAL2", &Header::secondDiscountAmount},
    {"SHIPPING", &Header::shipping, Optional},
    {"STOPAJRATE", &Header::incomeTaxRate, Optional},
    {"ROTATETOTAL", &Header::rounding},
    {"ROTATECURRTOTAL", &Header::roundingInCurrency, Optional},
    {"CURREXC", &Header::exchangeRate},
    {"TRANSDATE", &Header::date},
};

constexpr Amount<Header> headerResults[] = {
    {"PRODUCTSUM", &Header::gross},
    {"DISCOUNTSUM", &Header::discount},
    {"VATSUM", &Header::vat},
    {"BREAKTOTAL", &Header::subtotal},
    {"TAXPRIVATESUM", &Header::excise},
    {"TAKEUPTAXSUM", &Header::withheldVat},
    {"STOPAJ", &Header::withheldIncomeTax, Optional},
    {"DUEDATE", &Header::dueDate},
    {"TOTAL", &Header::total},
    {"CURRTOTAL", &Header::totalInCurrency},
    {"BREAKTOTALOUTVAT", &Header::subtotalWithoutVat, Optional},
    {"PRODUCTSUMOUTVAT", &Header::grossWithoutVat, Optional},
    {"DISCOUNTSUMOUTVAT", &Header::discountWithoutVat, Optional},
    {"BABSTOTAL", &Header::baBsTotal, Optional},
};

constexpr Amount<Line> lineInputs[] = {
    {"QUANTITY", &Line::quantity},     {"TOTAL", &Line::total},          {"VAT", &Line::vatRate},
    {"TAXPRIVATE", &Line::exciseRate}, {"CURREXC", &Line::exchangeRate},
};

constexpr Amount<Line> lineResults[] = {
    {"NETPRICE", &Line::netPrice},
    {"NETTOTAL", &Line::netTotal},
    {"TAXPRIVATETOTAL", &Line::excise},
    {"VATTOTAL", &Line::vat},
    {"DISCOUNTTOTAL", &Line::discount},
    {"DISCOUNTCURRTOTAL", &Line::discountInCurrency, Optional},
    {"DISCOUNTTOTALOUTVAT", &Line::discountWithoutVat, Optional},
    {"TAKEUPTAXSUMITEM", &Line::withheldVat, Optional},
    {"DUEDATE", &Line::dueDate},
};

/// A table of amounts, with their fields looked up once.
template <class Record>
class Binding {
public:
    Binding(DataSet& data, std::span<const Amount<Record>> amounts) : data(data) {
        for (const Amount<Record>& amount : amounts)
            if (amount.presence == Required || data.has(amount.field))
                fields.emplace_back(&data[amount.field], amount.member);
    }

    void read(int row, Record& record) const {
        for (const auto& [field, member] : fields)
            record.*member = data.valueAt(row, *field).toDouble();
    }

    bool differs(int row, const Record& record) const {
        return std::ranges::any_of(fields,
                                   [&](const auto& bound) { return differs(row, *bound.first, record.*bound.second); });
    }

    /// Into the record being edited.
    void write(const Record& record) const {
        for (const auto& [field, member] : fields)
            if (differs(data.currentRow(), *field, record.*member))
                *field = record.*member;
    }

private:
    bool differs(int row, const Field& field, double amount) const {
        const Value& held = data.valueAt(row, field);
        if (held.isNull())
            return amount != 0 || !field.isDate();
        return held.toDouble() != amount && field.converted(amount) != held;
    }

    DataSet& data;
    std::vector<std::pair<Field*, double Record::*>> fields;
};

double numberOrZero(const DataSet& record, const char* name) { return FieldValueOrDefault(record, name, 0).toDouble(); }

Header readHeader(DataSet& data) {
    Header header;
    Binding<Header>(data, headerInputs).read(data.currentRow(), header);
    Binding<Header>(data, headerResults).read(data.currentRow(), header);
    if (header.shipping > 0)
        header.shippingVatRate = GetDocumentTypeValue(data["RECEIPTTYPE"].AsInteger(), "SHIPPINGVAT").toInt();
    header.manualVat = FieldValueOrDefault(data, "MANUELVAT", false).toBool();
    header.withholding = {numberOrZero(data, "TAKEUPMULT"), numberOrZero(data, "TAKEUPDIV")};
    header.withholdsVat = data.has("TAKEUPDIV");
    header.withholdsIncomeTax = data.has("STOPAJRATE");
    header.inForeignCurrency = !isLocalCurrency(data["CURRCODE"].AsString());
    // A document saved without its screen goes by the rules of its kind's own screen.
    const int formCode = data.Owner() ? data.Owner()->Tag : FieldValueOrDefault(data, "TRANSTYPE", 0).toInt();
    header.producerReceipt = hasRule(formCode, FormRule::BaBsTotalIsGross);
    return header;
}

std::vector<Line> readLines(DataSet& data) {
    std::vector<Line> lines(data.rowCount());
    const Binding<Line> inputs(data, lineInputs), results(data, lineResults);
    for (int row = 0; row < data.rowCount(); ++row) {
        inputs.read(row, lines[row]);
        results.read(row, lines[row]);
    }

    const auto readColumn = [&](const Field* field, auto take) {
        for (int row = 0; field && row < data.rowCount(); ++row)
            take(lines[row], data.valueAt(row, *field));
    };
    for (size_t i = 0; i < Line().discounts.size(); ++i)
        readColumn(&data[QString("DISCOUNT%1").arg(i + 1)],
                   [i](Line& line, const Value& rate) { line.discounts[i] = rate.toDouble(); });
    readColumn(&data["VATINOUT"], [](Line& line, const Value& on) { line.vatIncluded = on.toBool(); });
    readColumn(data.FindField("OTVRATE"), [](Line& line, const Value& on) { line.exciseTyped = !on.toBool(); });
    readColumn(data.FindField("BABSCHECK"), [](Line& line, const Value& on) { line.outsideBaBs = on.toBool(); });
    readColumn(data.FindField("TAKEUPMULTITEM"),
               [](Line& line, const Value& number) { line.withholding.multiplier = number.toDouble(); });
    readColumn(data.FindField("TAKEUPDIVITEM"),
               [](Line& line, const Value& number) { line.withholding.divisor = number.toDouble(); });
    readColumn(data.FindField("CARDID"), [](Line& line, const Value& id) { line.empty = id.toInt() == 0; });
    for (const char* card : {"STOCKID", "EXPREVID", "FIXTUREID"})
        readColumn(data.FindField(card), [](Line& line, const Value& id) { line.empty &= id.toInt() == 0; });
    return lines;
}

/// Edits and posts the rows that need it, and returns to the current one. Without such rows nothing stirs.
void editRows(DataSet& lines, const std::function<bool(int)>& needsIt, const std::function<void(int)>& change) {
    std::optional<KeepPosition> position;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (!needsIt(row))
            continue;
        if (!position)
            position.emplace(lines);
        lines.moveTo(row);
        lines.Edit();
        try {
            change(row);
            lines.Post();
        } catch (...) {
            lines.Cancel();
            throw;
        }
    }
}

/// The user is asked for a missing rate, but not while a save holds the database: it refuses then, rather than leave
/// the amount out of the total.
double rateOfDay(const DataSet& header, const QString& currency) {
    if (!InTransaction())
        return DovizKur(header["TRANSDATE"], currency);
    const QDateTime day = header["TRANSDATE"].AsDateTime();
    if (const double rate = storedRate(day, currency); rate != 0)
        return rate;
    throw SaveRefused(
        QString("Nakliye Dövizi %1 İçin %2 Tarihli Kur Bulunamadı!").arg(currency, day.date().toString("dd.MM.yyyy")));
}

void convertShipping(DataSet& header) {
    if (!header.has("SHIPPING") || !header.has("CURRCODESHIPPING"))
        return;
    const QString currency = header["CURRCODESHIPPING"].AsString();
    if (isInLocalMoney(currency))
        return;
    double amount = header["CURRSHIPPING"].AsFloat();
    if (amount != 0)
        amount *= currency == header["CURRCODE"].AsString() ? header["CURREXC"].AsFloat() : rateOfDay(header, currency);
    if (amount != header["SHIPPING"].AsFloat())
        header["SHIPPING"] = amount;
}

/// Raises every price by the same share, so that the lines together carry the header's interest.
void spreadInterest(const DataSet& header, DataSet& lines) {
    if (!header.has("INTEREST"))
        return;
    const double interest = header["INTEREST"].AsFloat();
    Field &rate = lines["INTERESTRATE"], &price = lines["PRICE"], &total = lines["TOTAL"];
    const auto rateAt = [&](int row) { return lines.valueAt(row, rate).toDouble(); };

    // The share is taken of the totals without interest, or it would shrink with every recalculation.
    double plainSum = 0;
    for (int row = 0; interest != 0 && row < lines.rowCount(); ++row)
        plainSum += SimpleRoundTo(lines.valueAt(row, total).toDouble() / (rateAt(row) + 1));
    const double share = SafeDivide(interest, SimpleRoundTo(plainSum));

    editRows(
        lines, [&](int row) { return (interest > 0 || rateAt(row) > 0) && rateAt(row) != share; },
        [&](int row) {
            const double plainPrice = withoutBinaryNoise(price.AsFloat() / (rateAt(row) + 1));
            rate = share;
            price = plainPrice + plainPrice * share;
            RecalcLineAmounts(price);
        });
}

void recalculate(DataSet& headerData, DataSet& lineData, bool averageDueDate) {
    convertShipping(headerData);
    spreadInterest(headerData, lineData);

    Header header = readHeader(headerData);
    header.averageDueDate = averageDueDate;
    std::vector<Line> lines = readLines(lineData);
    totals::calculate(header, lines);

    const Binding<Line> results(lineData, lineResults);
    editRows(
        lineData, [&](int row) { return results.differs(row, lines[row]); },
        [&](int row) { results.write(lines[row]); });
    Binding<Header>(headerData, headerResults).write(header);
}

} // namespace

void ToplamlariHesapla(DataSet& header, DataSet& lines, bool averageDueDate) {
    if (!header.editing())
        return;
    if (lines.editing())
        lines.CheckBrowseMode();
    const bool toLastLine = std::exchange(SonSatiraGit, false);
    try {
        recalculate(header, lines, averageDueDate);
    } catch (...) {
        // A barcode's line goes to the end even when the calculation fails.
        if (toLastLine)
            lines.Last();
        throw;
    }
    if (toLastLine)
        lines.Last();
}

} // namespace kavrel
