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

#include <array>
#include <memory>
#include <tuple>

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

/// The fields of a table of amounts in one dataset.
template <class Record>
using BoundAmounts = std::vector<std::pair<Field*, double Record::*>>;

template <class Record>
BoundAmounts<Record> bind(DataSet& data, std::span<const Amount<Record>> amounts) {
    BoundAmounts<Record> fields;
    for (const Amount<Record>& amount : amounts)
        if (amount.presence == Required || data.has(amount.field))
            fields.emplace_back(&data[amount.field], amount.member);
    return fields;
}

/// A table of amounts of a dataset, through its bound fields.
template <class Record>
class Binding {
public:
    Binding(DataSet& data, const BoundAmounts<Record>& fields) : data(data), fields(fields) {}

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
    const BoundAmounts<Record>& fields;
};

/// The header's fields that the calculation reads and writes.
struct HeaderFields {
    explicit HeaderFields(DataSet& data)
        : inputs(bind<Header>(data, headerInputs)), results(bind<Header>(data, headerResults)),
          currency(&data["CURRCODE"]), manualVat(data.FindField("MANUELVAT")),
          withholdingMultiplier(data.FindField("TAKEUPMULT")), withholdingDivisor(data.FindField("TAKEUPDIV")),
          incomeTaxRate(data.FindField("STOPAJRATE")), transType(data.FindField("TRANSTYPE")) {}

    BoundAmounts<Header> inputs, results;
    const Field *currency, *manualVat, *withholdingMultiplier, *withholdingDivisor, *incomeTaxRate, *transType;
};

/// The lines' fields that the calculation reads and writes; the optional ones are null where the lines lack them.
struct LineFields {
    using Discounts = std::array<const Field*, std::tuple_size_v<decltype(Line::discounts)>>;

    explicit LineFields(DataSet& data)
        : inputs(bind<Line>(data, lineInputs)), results(bind<Line>(data, lineResults)), discounts(discountsOf(data)),
          vatIncluded(&data["VATINOUT"]), exciseRate(data.FindField("OTVRATE")),
          outsideBaBs(data.FindField("BABSCHECK")), withholdingMultiplier(data.FindField("TAKEUPMULTITEM")),
          withholdingDivisor(data.FindField("TAKEUPDIVITEM")), card(data.FindField("CARDID")),
          cards{data.FindField("STOCKID"), data.FindField("EXPREVID"), data.FindField("FIXTUREID")} {}

    static Discounts discountsOf(DataSet& data) {
        Discounts discounts{};
        for (size_t i = 0; i < discounts.size(); ++i)
            discounts[i] = &data[QString("DISCOUNT%1").arg(i + 1)];
        return discounts;
    }

    BoundAmounts<Line> inputs, results;
    Discounts discounts;
    const Field *vatIncluded, *exciseRate, *outsideBaBs, *withholdingMultiplier, *withholdingDivisor, *card;
    std::array<const Field*, 3> cards;
};

/// The fields of a dataset, found once for as long as its fields stay the same: a document's totals are worked out
/// again and again from the same header and lines, at each change of a line and again as it is saved.
template <class Fields>
std::shared_ptr<const Fields> fieldsOf(DataSet& data) {
    struct Kept {
        quint64 stamp = 0;
        std::shared_ptr<const Fields> fields;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    const quint64 stamp = data.fieldsStamp();
    for (const Kept& each : kept)
        if (each.fields && each.stamp == stamp && stamp != 0)
            return each.fields;
    auto fields = std::make_shared<const Fields>(data);
    kept[next] = {stamp, fields};
    next = (next + 1) % kept.size();
    return fields;
}

double numberOrZero(const Field* field) { return field ? field->value().toDouble() : 0; }

Header readHeader(DataSet& data, const HeaderFields& fields) {
    Header header;
    Binding<Header>(data, fields.inputs).read(data.currentRow(), header);
    Binding<Header>(data, fields.results).read(data.currentRow(), header);
    if (header.shipping > 0)
        header.shippingVatRate = GetDocumentTypeValue(data["RECEIPTTYPE"].AsInteger(), "SHIPPINGVAT").toInt();
    header.manualVat = fields.manualVat && fields.manualVat->value().toBool();
    header.withholding = {numberOrZero(fields.withholdingMultiplier), numberOrZero(fields.withholdingDivisor)};
    header.withholdsVat = fields.withholdingDivisor;
    header.withholdsIncomeTax = fields.incomeTaxRate;
    header.inForeignCurrency = !isLocalCurrency(fields.currency->AsString());
    // A document saved without its screen goes by the rules of its kind's own screen.
    const int formCode = data.Owner() ? data.Owner()->Tag : fields.transType ? fields.transType->value().toInt() : 0;
    header.producerReceipt = hasRule(formCode, FormRule::BaBsTotalIsGross);
    return header;
}

std::vector<Line> readLines(DataSet& data, const LineFields& fields) {
    std::vector<Line> lines(data.rowCount());
    const Binding<Line> inputs(data, fields.inputs), results(data, fields.results);
    for (int row = 0; row < data.rowCount(); ++row) {
        inputs.read(row, lines[row]);
        results.read(row, lines[row]);
    }

    const auto readColumn = [&](const Field* field, auto take) {
        for (int row = 0; field && row < data.rowCount(); ++row)
            take(lines[row], data.valueAt(row, *field));
    };
    for (size_t i = 0; i < fields.discounts.size(); ++i)
        readColumn(fields.discounts[i], [i](Line& line, const Value& rate) { line.discounts[i] = rate.toDouble(); });
    readColumn(fields.vatIncluded, [](Line& line, const Value& on) { line.vatIncluded = on.toBool(); });
    readColumn(fields.exciseRate, [](Line& line, const Value& on) { line.exciseTyped = !on.toBool(); });
    readColumn(fields.outsideBaBs, [](Line& line, const Value& on) { line.outsideBaBs = on.toBool(); });
    readColumn(fields.withholdingMultiplier,
               [](Line& line, const Value& number) { line.withholding.multiplier = number.toDouble(); });
    readColumn(fields.withholdingDivisor,
               [](Line& line, const Value& number) { line.withholding.divisor = number.toDouble(); });
    readColumn(fields.card, [](Line& line, const Value& id) { line.empty = id.toInt() == 0; });
    for (const Field* card : fields.cards)
        readColumn(card, [](Line& line, const Value& id) { line.empty &= id.toInt() == 0; });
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

    const std::shared_ptr<const HeaderFields> headerFields = fieldsOf<HeaderFields>(headerData);
    const std::shared_ptr<const LineFields> lineFields = fieldsOf<LineFields>(lineData);
    Header header = readHeader(headerData, *headerFields);
    header.averageDueDate = averageDueDate;
    std::vector<Line> lines = readLines(lineData, *lineFields);
    totals::calculate(header, lines);

    const Binding<Line> results(lineData, lineFields->results);
    editRows(
        lineData, [&](int row) { return results.differs(row, lines[row]); },
        [&](int row) { results.write(lines[row]); });
    Binding<Header>(headerData, headerFields->results).write(header);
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
