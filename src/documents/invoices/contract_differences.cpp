// What a purchase line costs above what its contract allows, noted on the line as its price difference.

#include "documents/invoices/contract_differences.h"

#include "core/documents/document_kinds.h"
#include "core/session/system_parameters.h"
#include "documents/invoices/price_difference_rules.h"
#include "documents/prices/contract_prices.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {

using namespace price_differences;

std::optional<double> SozlesmeFiyatiBul(const DataSet& header, const DataSet& line) {
    const auto contract = CariSozlesmeFiyatiBul(header, line);
    if (!contract)
        return {};
    // Net prices are in local money; a contract in the line's own foreign currency is turned into it.
    const auto local = [&](double price, const QString& currency) {
        const bool inLineCurrency =
            !currency.isEmpty() && currency == line["CURRCODE"].AsString() && line["CURREXC"].AsFloat() > 0;
        return inLineCurrency ? price * line["CURREXC"].AsFloat() : price;
    };
    if (contract->priceType > 0 && contract->typePrice > 0)
        return local(contract->typePrice, contract->typeCurrency);
    if (contract->price > 0)
        return local(contract->price, contract->currency);
    return {};
}

void giveDifferencePerUnit(DataSet& line, double unit) {
    const Difference difference =
        recalculate({.unit = unit}, Changed::Unit, line["PRICE"].AsFloat(), line["QUANTITY"].AsFloat());
    line["DIFFPRICEUNIT"] = difference.unit;
    line["DIFFPRICEPER"] = difference.percent;
    line["DIFFPRICETOTAL"] = difference.total;
}

namespace {

const QStringList differenceColumns{"DIFFPRICEUNIT", "DIFFPRICEPER", "DIFFPRICETOTAL"};

/// A purchase that code saves as its screen would notes on each line of a stock whose net price lies above what its
/// contract allows the difference per unit, as the screen notes it on every such line while it saves the invoice
/// with YESNO_OTOFIYATFARKI2 on; the share and the difference for the quantity follow. A line that gives its price
/// difference keeps it.
void noteContractDifferences(const DocumentInSave& document) {
    if (!asItsScreen(document.draft.origin) || !isSwitchOn("YESNO_OTOFIYATFARKI2"))
        return;
    DataSet &header = document.header, &lines = document.lines;
    if (!lines.has("DIFFPRICEUNIT") || !lines.has("NETPRICE"))
        return;
    const std::vector<Record>& given = document.draft.lines;
    lines.forEach([&] {
        const int row = lines.currentRow();
        if (lines["STOCKID"].AsInteger() < 1 ||
            (row < std::ssize(given) && std::ranges::any_of(differenceColumns, [&](const QString& column) {
                 return !given[row][column].isNull();
             })))
            return;
        // A contract price is per unit, and so is what it is compared with.
        const auto reference = SozlesmeFiyatiBul(header, lines);
        if (!reference || lines["NETPRICE"].AsFloat() <= *reference + 1e-9)
            return;
        lines.Edit();
        giveDifferencePerUnit(lines, lines["NETPRICE"].AsFloat() - *reference);
        lines.Post();
    });
}

const KindRulesRegistration contractDifferences{
    {.kinds = {kind::PurchaseInvoice}, .complete = noteContractDifferences}};

} // namespace
} // namespace kavrel
