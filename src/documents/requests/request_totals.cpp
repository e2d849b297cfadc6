#include "documents/requests/request_totals.h"

#include "core/numbers/rounding.h"
#include "documents/prices/line_amounts.h"
#include "documents/totals/totals_calculator.h"
#include "platform/data/dataset.h"

namespace kavrel {

void sumPurchaseRequest(DataSet& headerData, DataSet& lineData) {
    const auto number = [&](const char* name) { return headerData[name].AsFloat(); };
    totals::Header header{.firstDiscountAmount = number("DISCOUNTTOTAL1"),
                          .firstDiscountRate = number("DISCOUNT1"),
                          .secondDiscountRate = number("DISCOUNT2"),
                          .secondDiscountAmount = number("DISCOUNTTOTAL2"),
                          .inForeignCurrency = !isInLocalMoney(headerData["CURRCODE"].AsString()),
                          .exchangeRate = number("CURREXC")};
    std::vector<totals::Line> lines(lineData.rowCount());
    // The screen's lines name their card in CARDID; the stored ones, of stocks, in STOCKID.
    const Field* card = lineData.FindField("CARDID");
    if (!card)
        card = lineData.FindField("STOCKID");
    for (int row = 0; row < lineData.rowCount(); ++row) {
        lines[row].quantity = lineData.valueAt(row, lineData["QUANTITY"]).toDouble();
        lines[row].total = lineData.valueAt(row, lineData["TOTAL"]).toDouble();
        lines[row].exchangeRate = lineData.valueAt(row, lineData["CURREXC"]).toDouble();
        lines[row].empty = !card || lineData.valueAt(row, *card).toInt() == 0;
    }
    totals::calculate(header, lines);
    const int current = lineData.currentRow();
    for (int row = 0; row < lineData.rowCount(); ++row) {
        const double price = MyRound(lines[row].netPrice, RoundToKurus),
                     total = MyRound(lines[row].netTotal, RoundToKurus);
        if (lineData.valueAt(row, lineData["NETPRICE"]).toDouble() == price &&
            lineData.valueAt(row, lineData["NETTOTAL"]).toDouble() == total)
            continue;
        lineData.moveTo(row);
        const bool wasEditing = lineData.editing();
        if (!wasEditing)
            lineData.Edit();
        lineData["NETPRICE"] = price;
        lineData["NETTOTAL"] = total;
        if (!wasEditing)
            lineData.Post();
    }
    if (current >= 0 && current < lineData.rowCount())
        lineData.moveTo(current);
    const auto write = [&](const char* name, double value) {
        if (headerData[name].AsFloat() != value || headerData[name].IsNull())
            headerData[name] = value;
    };
    write("PRODUCTSUM", header.gross);
    write("DISCOUNTSUM", header.discount);
    write("BREAKTOTAL", header.subtotal);
    write("VATSUM", header.vat);
    write("TOTAL", header.total);
    write("CURRTOTAL", header.totalInCurrency);
}

} // namespace kavrel
