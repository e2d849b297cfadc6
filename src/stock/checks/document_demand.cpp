#include "stock/checks/document_demand.h"

#include "core/data/queries.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"

namespace kavrel {
namespace {

/// The positions of a table's rows, by the line that they belong to.
std::map<int, std::vector<int>> rowsByLine(const DataSet* rows) {
    std::map<int, std::vector<int>> positions;
    for (int row = 0; rows && row < rows->rowCount(); ++row)
        positions[valueIn(*rows, row, "ROOTRECEIPTITEMNO").toInt()].push_back(row);
    return positions;
}

std::vector<int> lotsOfSide(std::vector<int> lots, const LineGrouping& grouping) {
    const auto isOtherSide = [&](int row) { return valueIn(*grouping.lots, row, "ENTRYEXIT") != grouping.side; };
    if (grouping.NotLotTrans || !std::ranges::all_of(lots, isOtherSide))
        std::erase_if(lots, isOtherSide);
    return lots;
}

} // namespace

std::optional<StockSide> stockSideOf(int root) {
    const DataSet& kind = IslemlerQuery(root);
    const auto isStock = [&](const char* card) {
        return kind[card].AsString().trimmed().compare(u"STOCK", Qt::CaseInsensitive) == 0;
    };
    if (kind.IsEmpty() || kind["TRANSVARMI"].AsInteger() != 1 || !(isStock("BASLIKCARD") || isStock("DETAYCARD")))
        return {};
    return kind["GIRISMI"].AsBoolean() ? StockSide::Entry : StockSide::Exit;
}

double lineQuantity(const DataSet& lines, int row) {
    return valueIn(lines, row, lines.has("QUANTITYSUM") ? "QUANTITYSUM" : "QUANTITY").toDouble();
}

GroupedLines groupDocumentLines(const DataSet& lines, const LineGrouping& grouping) {
    const auto dispatched = rowsByLine(grouping.dispatchLinks);
    const auto lotsByLine = rowsByLine(grouping.lots);
    KeyQuantities totals;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const auto field = [&](QAnyStringView name) { return valueIn(lines, row, name); };
        const int itemNo = field("ITEMNO").toInt();
        BalanceKey key{field("STOCKID").toInt(), field(grouping.DepotFieldName).toInt(), field("GRADEID").toInt()};
        if (key.stock == 0 || dispatched.contains(itemNo))
            continue;
        const double quantity = lineQuantity(lines, row);
        if (!lotsByLine.contains(itemNo)) {
            totals[key] += quantity;
            continue;
        }

        double inLots = 0;
        for (const int lot : lotsOfSide(lotsByLine.at(itemNo), grouping)) {
            const double share = valueIn(*grouping.lots, lot, "QUANTITY").toDouble();
            key.lot = valueIn(*grouping.lots, lot, "STOCKLOTSID").toInt();
            totals[key] += share;
            inLots += share;
        }
        if (!SameFloat(inLots, quantity)) {
            // A document written by code names its lines' stocks by key alone.
            QString stockNo = field("STOCKNO").toString();
            if (stockNo.isEmpty())
                stockNo = GetCompanyFieldValue("STOCK", "STOCKNO", "STOCKID", key.stock);
            return {.lotMismatch =
                        QString("%1 Sıradaki '%2' Nolu Stoğun Lot Miktarı Eksik  Çıkılan Miktar : %3 Lot Miktar : %4")
                            .arg(QString::number(itemNo), stockNo, formatNumber(quantity), formatNumber(inLots))};
        }
    }
    return {.totals = std::move(totals)};
}

std::optional<KeyQuantities> StokMiktarKontrolDetayTabloGrupla(const DataSet& lines, const LineGrouping& grouping) {
    GroupedLines grouped = groupDocumentLines(lines, grouping);
    if (!grouped.lotMismatch.isEmpty()) {
        MsgUyar(grouped.lotMismatch);
        return {};
    }
    return std::move(grouped.totals);
}

} // namespace kavrel
