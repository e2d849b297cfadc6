#include "posting/engine/stock_rows.h"

#include "core/costs/cost_prices.h"
#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "core/session/system_parameters.h"
#include "posting/engine/component_costs.h"
#include "posting/engine/movement_types.h"
#include "posting/record_values.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int LotEntry = 1;

/// What a line is worth after its discounts and without its VAT: NETPRICE and NETTOTAL, or, on lines that have
/// neither, such as those of a production slip, PRICE and TOTAL.
std::pair<double, double> netPriceAndTotal(const DataSet& source) {
    const bool net = source.has("NETPRICE");
    return {optionalAmount(source, net ? "NETPRICE" : "PRICE"), optionalAmount(source, net ? "NETTOTAL" : "TOTAL")};
}

} // namespace

StockRows::StockRows(MovementWriter& writer, DataSet& rows)
    : writer(writer), document(writer.document), line(writer.line), row(rows) {
    // A document saved for the first time has lots only where its save wrote them.
    if (document.DetayCard != "STOCK" || nothingStoredUnder(document, {"STOCKLOTSTRANS"}))
        return;
    const sql::Result stored = db().select(
        "SELECT ROOTRECEIPTITEMNO, STOCKLOTSID, DEPOTID, ENTRYEXIT, QUANTITY, QUANTITY2, QUANTITY3 FROM STOCKLOTSTRANS "
        "WHERE" +
            CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ROOTID",
        document.Root, document.RootId);
    for (const Values& lot : stored.rows)
        lots[lot[0].toInt()].push_back({lot[1].toInt(), lot[2].toInt(),
                                        lot[3].toInt() == LotEntry ? LedgerSide::Debit : LedgerSide::Credit,
                                        lot[4].toDouble(), lot[5].toDouble(), lot[6].toDouble()});
}

void StockRows::addLine(LedgerSide side) {
    if (const auto found = lots.find(line["ITEMNO"].AsInteger()); found != lots.end()) {
        addLots(found->second, side);
    } else if (optionalId(line, "STOCKID") > 0) {
        StockTrans(Movement::LineCard, side);
        FasonSevkYaz();
        if (document.FiyatFarki) {
            EntFiyatFarki(side, line["QUANTITY"].AsFloat());
            row["FREIGHTPRICE"] = 0;
        } else {
            KarmaKoliEntegre();
        }
    } else {
        return;
    }
    // What comes back from a subcontractor has used up its components there, in however many lots it comes.
    if (document.FasonSevk && document.Root == kind::PurchaseDispatch)
        consumeComponents(document.FasonDepotId);
    row.CheckBrowseMode();
}

void StockRows::addHeader(LedgerSide side) {
    StockTrans(Movement::Header, side);
    row.Post();
}

void StockRows::StockTrans(Movement::Source from, LedgerSide side) {
    const Movement movement{"STOCK", from, side, document.STOCKTRANSTYPE};
    DataSet& source = from == Movement::Header ? writer.header : line;
    const double quantity = source["QUANTITY"].AsFloat();
    appendRow(source, movement.type);
    const auto [price, total] = netPriceAndTotal(source);
    setPrice(price, total);
    MiktarYaz(side, quantity);
    if (writer.isExportSale()) {
        row["VAT"] = 0;
        row["VATTOTAL"] = 0;
    }
    writer.describe(row, movement);
    if (line.has("MINUSCOST") && quantity > 0)
        row["FREIGHTPRICE"] = row["PRICE"].AsFloat() - line["MINUSCOST"].AsFloat() / quantity;
}

void StockRows::addLots(const std::vector<Lot>& ofLine, LedgerSide side) {
    using namespace kind;
    const bool receivesGoods = among(document.Root, {PurchaseInvoice, PurchaseDispatch, SalesReturnDispatch});
    Lot issued;
    for (const Lot& lot : ofLine) {
        const bool isExit = lot.side == LedgerSide::Credit;
        if (isExit && receivesGoods) {
            if (document.FasonSevk && document.Root == SalesReturnDispatch)
                StokLotIslem(lot, side);
            continue;
        }
        if (isExit) {
            issued.quantity += lot.quantity;
            issued.quantity2 += lot.quantity2;
            issued.quantity3 += lot.quantity3;
        }
        StokLotIslem(lot, side);
        FasonSevkYaz();
    }

    const double quantity = line["QUANTITY"].AsFloat();
    if (issued.quantity <= 0 || SameFloat(issued.quantity, quantity))
        return;
    const Lot withoutLot{.side = side,
                         .quantity = quantity - issued.quantity,
                         .quantity2 = optionalAmount(line, "QUANTITY2") - issued.quantity2,
                         .quantity3 = optionalAmount(line, "QUANTITY3") - issued.quantity3};
    StokLotIslem(withoutLot, side);
    FasonSevkYaz();
}

void StockRows::StokLotIslem(const Lot& lot, LedgerSide side) {
    const double price = netPriceAndTotal(line).first;
    appendRow(line, document.STOCKTRANSTYPE);
    MiktarYaz(lot.side, lot.quantity);
    row["QUANTITY2"] = lot.quantity2;
    row["QUANTITY3"] = lot.quantity3;
    setPrice(price, lot.quantity * price);
    row["STOCKLOTSID"] = lot.id;
    if (lot.depotId != 0)
        row["DEPOTID"] = lot.depotId;
    if (document.FiyatFarki)
        EntFiyatFarki(side, lot.quantity);
}

/// A price difference moves value but no goods: the quantity of the last row goes back at no value.
void StockRows::EntFiyatFarki(LedgerSide side, double quantity) {
    appendCopyOfRow();
    MiktarYaz(opposite(side), quantity);
    setPrice(0, 0);
    for (const char* column : {"VATTOTAL", "TAXPRIVATETOTAL", "DISCOUNTTOTAL", "EXPENSETOTAL"})
        row[column] = 0;
}

/// The goods of the last row move between our warehouse and the subcontractor's.
void StockRows::FasonSevkYaz() {
    if (!document.FasonSevk || document.FasonDepotId == 0 ||
        !kind::among(document.Root, {kind::SalesDispatch, kind::SalesReturnDispatch}))
        return;
    appendCopyOfRow();
    const Value entered = row["QENTRY"].value();
    row["QENTRY"] = row["QEXIT"];
    row["QEXIT"] = entered;
    row["DEPOTID"] = document.FasonDepotId;
}

/// A mixed box is made as it is sold: its components leave the stock, and it enters at their cost.
void StockRows::KarmaKoliEntegre() {
    if (!kind::among(document.Root, {kind::SalesInvoice, kind::SalesDispatch, kind::StockExit}) ||
        !isSwitchOn("YESNO_SATISTAOTOURETIM"))
        return;
    const int depotId = static_cast<int>(GetSysParamInt("DEPOTID_KARMAKOLI"));
    const std::optional<double> cost = consumeComponents(depotId);
    if (!cost)
        return;

    const double quantity = line["QUANTITY"].AsFloat();
    appendRow(line, movement::Production);
    MiktarYaz(LedgerSide::Debit, quantity);
    const double total = *cost != 0 ? *cost : row["TOTAL"].AsFloat();
    setPrice(quantity > 0 ? total / quantity : row["PRICE"].AsFloat(), total);
    if (depotId != 0)
        row["DEPOTID"] = depotId;
}

std::optional<double> StockRows::consumeComponents(int depotId) {
    std::optional<double> cost;
    for (const Component& component : componentsOf(line["STOCKID"].AsInteger())) {
        const double quantity = line["QUANTITY"].AsFloat() * component.quantity / component.perCount;
        const Quantities converted = convertQuantity(stockUnits(component.stockId), 1, quantity);
        appendRow(line, movement::Consumption);
        row["STOCKID"] = component.stockId;
        MiktarYaz(LedgerSide::Credit, quantity);
        row["QUANTITY2"] = converted.second;
        row["QUANTITY3"] = converted.third;

        const CostedLine costed{
            component.stockId, row["GRADEID"].AsInteger(), row["DEPOTID"].AsInteger(), document.Root,
            document.RootId,   line["ITEMNO"].AsInteger(), document.TransDate.date()};
        const double price = componentCost(costed, optionalValue(writer.header, "INSERTDATE").toDateTime())
                                 .value_or(row["PRICE"].AsFloat());
        setPrice(price, quantity * price);
        if (depotId != 0)
            row["DEPOTID"] = depotId;
        cost = cost.value_or(0) + row["TOTAL"].AsFloat();
    }
    return cost;
}

const std::vector<StockRows::Component>& StockRows::componentsOf(int stockId) {
    const auto [known, isNew] = components.try_emplace(stockId);
    if (isNew) {
        const sql::Result stored = db().select(R"(
            SELECT P.STOCKIDOTHER, P.QUANTITY, S.QTYTREE FROM STOCKMIXEDPACKAGE P
            JOIN STOCK S ON S.COMPANYID = P.COMPANYID AND S.STOCKID = P.STOCKID
            WHERE P.STOCKID = :ID AND)" + AliasCompanyCond("P"),
                                               stockId);
        for (const Values& part : stored.rows)
            known->second.push_back(
                {part[0].toInt(), part[1].toDouble(), part[2].toDouble() > 0 ? part[2].toDouble() : 1});
    }
    return known->second;
}

void StockRows::appendRow(DataSet& source, int type) {
    row.Append();
    writer.StandartlariYaz(row, source, type);
    const bool subcontracted =
        row["TRANSTYPE"].AsInteger() == movement::Subcontracting && document.Root == kind::SalesDispatch;
    row["ACTID"] = subcontracted ? 0 : optionalId(writer.header, "ACTID");
}

void StockRows::appendCopyOfRow() {
    const Values last = row.snapshot();
    row.Append();
    row.restore(last);
}

void StockRows::MiktarYaz(LedgerSide side, double quantity) {
    row["QENTRY"] = side == LedgerSide::Debit ? quantity : 0;
    row["QEXIT"] = side == LedgerSide::Debit ? 0 : quantity;
}

void StockRows::setPrice(double price, double total) {
    const double rate = row["CURREXC"].AsFloat();
    row["PRICE"] = price;
    row["TOTAL"] = total;
    row["CURRPRICE"] = TotalToCurr(price, rate);
    row["CURRTOTAL"] = TotalToCurr(total, rate);
}

} // namespace kavrel
