#include "documents/prices/line_changes.h"

#include "core/costs/cost_prices.h"
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/log/log.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/prices/line_amounts.h"
#include "documents/slips/record_fields.h"
#include "stock/library/stock_facts.h"
#include "stock/prices/line_price.h"

namespace kavrel {
namespace {

const QString columnPrefix = "DBGDetailTV";

enum CostMethod { Fifo = 3601, Lifo = 3602, LastPurchase = 3603, WeightedAverage = 3604, MovingAverage = 3605 };

bool isOneOf(const Field& field, const QStringList& names) {
    return names.contains(field.FieldName(), Qt::CaseInsensitive);
}

bool namesTheStock(const Field& field) { return isOneOf(field, {"STOCKID", "STOCKNO", "STOCKNAME"}); }

bool choosesCard(const QString& column) {
    static const QStringList fields{"CARDNO", "CARDNAME", "GRADENAME", "STOCKNAME", "STOCKNO"};
    return column.startsWith(columnPrefix) && fields.contains(column.mid(columnPrefix.size()));
}

void zeroWhenEmpty(Field& field) {
    if (field.isFraction() && field.IsNull())
        field = 0;
}

void takeUnitOfPrice(DataSet& line) {
    if (line["QTYSELECT"].AsString().isEmpty())
        line["QTYSELECT"] = StokBilgi(integerIn(line, "STOCKID"))["QTYSELECT"].AsString();
}

/// A workstation's setting: stock exits are counted in pieces of a length and a width, and priced by their area.
bool isPricedByArea(const DataSet& header, const Field& changed) {
    return session().SCOzelHesap && formCodeOf(header) == kind::StockExit &&
           isOneOf(changed, {"QUANTITY", "FQUANTITY", "FQUANTITY2"});
}

void deriveArea(DataSet& line) {
    line["FQUANTITY3"] = line["FQUANTITY"].AsFloat() * line["FQUANTITY2"].AsFloat();
    line["QUANTITY2"] = line["QUANTITY"].AsFloat() * line["FQUANTITY3"].AsFloat();
    line["QTYSELECT"] = "2";
}

void followUnits(DataSet& line, const Field& changed) {
    if (FieldValueOrDefault(line, "NOTCONVERTUNIT", true).toBool())
        return;
    if (namesTheStock(changed))
        ConvertLineUnits(line, "QUANTITY");
    else if (isOneOf(changed, {"QUANTITY", "QUANTITY2", "QUANTITY3", "VARUNITVALUE"}))
        ConvertLineUnits(line, changed.FieldName());
}

/// Gives a line that has just got its card or grade a warehouse, a price and a quantity.
class LinePricing {
public:
    LinePricing(DataSet& header, DataSet& line) : header(header), line(line) {}

    void run(bool isStock, int& priceType) {
        takeWarehouse();
        if (isStock)
            takeAgreedPrice(priceType);
        if (line["CURRPRICE"].AsFloat() == 0 && !isSwitchOn("YESNO_FIYATTIPKULLAN"))
            runWithoutRaising(
                Access::Read, [this] { FiyatBulII(header, line); },
                [](const Error& error) { logFailure("FiyatBulII : ", error); });
        if (root == kind::StockExit || root == kind::SalesDispatch)
            takeCostPrice();
        if (line["QUANTITY"].AsFloat() == 0) {
            line["QUANTITY"] = 1;
            ConvertLineUnits(line, "QUANTITY");
        }
        RecalcLineAmounts(line["CURRPRICE"]);
    }

private:
    void takeWarehouse() {
        if (!header.has("DEPOTID") || !line.has("DEPOTID"))
            return;
        const int ofHeader = header["DEPOTID"].AsInteger();
        line["DEPOTID"] = ofHeader > 0 ? ofHeader : StokBilgi(stockId)["DEPOTID"].AsInteger();
    }

    void takeAgreedPrice(int& priceType) {
        if (root == kind::PurchaseReturn && isSwitchOn("YESNO_SONSATINALMAGECERLI"))
            return takeLastInvoicedPrice();
        FiyatBul(header["TRANSDATE"].AsDateTime(), line, integerIn(header, "ACTID"), stockId,
                 integerIn(line, "GRADEID"), priceType, formCodeOf(header));
    }

    void takeLastInvoicedPrice() {
        TupQuery last(R"(
            SELECT TOP 1 I.CURRCODE, I.CURRPRICE, I.DISCOUNT1, I.DISCOUNT2, I.DISCOUNT3, I.DISCOUNT4, I.DISCOUNT5, I.DISCOUNT6
            FROM INVOICE H
            JOIN INVOICEITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
            WHERE H.COMPANYID = :CI AND H.ACTID = :ACTID AND I.STOCKID = :STOCKID
            ORDER BY H.TRANSDATE DESC, H.INSERTDATE DESC, H.RECEIPTID DESC)",
                      session().CompanyId, integerIn(header, "ACTID"), stockId);
        if (!last.IsEmpty())
            line.copyRecordFrom(last);
    }

    void takeCostPrice() {
        const auto method = GetSysParamInt(QString("MALIYETTIPI_%1").arg(root));
        if (method <= 0)
            return;
        double price = unitCost(method).value_or(line["PRICE"].AsFloat());
        if (const auto profit = root == kind::SalesDispatch ? GetSysParamInt("KARYUZDE_102") : 0; profit > 0) {
            line["FQUANTITY3"] = price;
            price += static_cast<double>(profit) * price / 100;
        }
        if (price == line["PRICE"].AsFloat())
            return;
        // The amounts are about to follow the price in the line's currency.
        const double rate = line["CURREXC"].AsFloat();
        line["PRICE"] = price;
        line["CURRPRICE"] = rate > 0 ? price / rate : price;
    }

    std::optional<double> unitCost(qint64 method) const {
        const QDate date = header["TRANSDATE"].AsDate();
        switch (method) {
        case Fifo:
        case Lifo:
            if (const double onHand = StokBilgi(stockId)["QREM"].AsFloat(); onHand > 0)
                return (method == Fifo ? GetStockFifoCost : GetStockLifoCost)(stockId, WholeStock, date) / onHand;
            return {};
        case LastPurchase:
            return db()
                .scalar("SELECT TOP 1 PRICE FROM STOCKTRANS WHERE" + CompanyPeriodCond() +
                            " AND STOCKID = :ID AND ROOT IN (302, 201, 202) ORDER BY TRANSDATE DESC, ITEMNO DESC",
                        stockId)
                .toDouble();
        case WeightedAverage:
            return GetStockWeightedAvgCost(stockId, WholeStock, date);
        case MovingAverage:
            return GetStockMovingAvgCost({.stockId = stockId,
                                          .gradeId = integerIn(line, "GRADEID"),
                                          .depotId = integerIn(line, "DEPOTID"),
                                          .root = root,
                                          .rootId = integerIn(header, "RECEIPTID"),
                                          .rootItemNo = integerIn(line, "ITEMNO"),
                                          .date = date});
        default:
            return {};
        }
    }

    DataSet& header;
    DataSet& line;
    const int root = integerIn(header, "TRANSTYPE");
    const int stockId = integerIn(line, "STOCKID");
};

void takeCurrencyOfCard(DataSet& line, const QString& cardTable, const QString& cardNo) {
    if (!tableHasColumn(cardTable, "CURRCODE"))
        return;
    const QString currency =
        SqlLookupField(cardTable, "CURRCODE", "COMPANYID;" + cardTable + "NO", {session().CompanyId, cardNo})
            .toString();
    if (!isInLocalMoney(currency))
        line["CURRCODE"] = currency;
}

} // namespace

void SetLinePriceForStock(DataSet& header, DataSet& line, Field& changed, int& priceType, const QString& column,
                          const QString& cardIdField, const QString& cardKind) {
    const bool isStock = cardKind == "STOCK";
    const bool hasNewUnit =
        isStock && namesTheStock(changed) && integerIn(line, "STOCKID") != 0 && line.has("QTYSELECT");
    if (hasNewUnit)
        takeUnitOfPrice(line);
    zeroWhenEmpty(changed);
    if (isPricedByArea(header, changed)) {
        deriveArea(line);
        SetLinePriceForStock(header, line, line["QUANTITY2"], priceType, column, cardIdField, cardKind);
    }
    followUnits(line, changed);
    RecalcLineAmounts(changed);

    if (choosesCard(column.isEmpty() ? columnPrefix + changed.FieldName() : column)) {
        if (integerIn(line, cardIdField) == 0)
            return;
        LinePricing(header, line).run(isStock, priceType);
    }
    if (line.has("VATINOUT"))
        recalcLineNetAmounts(header, line, hasNewUnit ? pricedQuantity(line) : line["QUANTITY"]);
}

void SetLineCurrencyForCard(DataSet& header, DataSet& line, Field& changed, const QString& cardNo,
                            const QString& column, const QString& cardTable) {
    zeroWhenEmpty(changed);
    if (column == columnPrefix + "CARDNO" && !cardNo.isEmpty())
        takeCurrencyOfCard(line, cardTable, cardNo);
    if (isOneOf(changed, {"CURRCODE"})) {
        if (header.has("CURRCODE") && header["CURRCODE"].AsString() == changed.AsString())
            line["CURREXC"] = header["CURREXC"];
        RecalcLineAmounts(line["CURREXC"]);
    } else if (isOneOf(changed, {"TOTAL", "CURRTOTAL", "CURREXC", "CURRDATE"})) {
        RecalcLineAmounts(changed);
    }
}

} // namespace kavrel
