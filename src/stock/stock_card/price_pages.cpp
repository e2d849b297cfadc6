// The prices of the stock card, and what it has agreed with single accounts.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_codes.h"
#include "core/session/session.h"
#include "forms/base/record_checks.h"
#include "stock/prices/contract_terms.h"
#include "stock/prices/price_list.h"
#include "stock/prices/price_types.h"
#include "stock/status/stock_figures.h"
#include "stock/stock_card/stock_card.h"

namespace kavrel {
namespace {

constexpr int RightContracts = 100013;

std::vector<Column> contractColumns() {
    std::vector<Column> columns{Column{"ACTNO", "Cari No"}.lookup().required(),
                                Column{"ACTNAME", "Cari Adı"}.lookup().width(26),
                                Column{"GRADENAME", "Nitelik Adı"}.lookup()};
    for (const Column& column : contractTermColumns())
        columns.push_back(column);
    return columns;
}

} // namespace

void TfrmStokKart::addPricePage() {
    qryPriceTypes.SQL = priceTypesSql();
    tmpStockPrice.calculated("STOCKPRICETYPENAME", ftWideString);
    tmpStockPrice.calculated("PRICEINVAT", ftFloat);
    tmpStockPrice.OnCalcFields += [this] { calculateGrossPrice(); };
    stored(tmpStockPrice).AfterPost += [](DataSet& price) {
        InsertStockPriceLog(price["STOCKID"].AsInteger(), price["STOCKPRICETYPEID"].AsInteger(),
                            price["GRADEID"].AsInteger(), price["CURRCODE"].AsString(), price["PRICE"].AsFloat());
    };
    tmpStockPrice.BeforePost += [this] {
        if (!qryPriceTypes.Locate("STOCKPRICETYPEID", tmpStockPrice["STOCKPRICETYPEID"].value()))
            return;
        for (const char* name : {"DESCRIPTION", "CURRCODE"}) {
            if (tmpStockPrice[name].AsString().isEmpty())
                tmpStockPrice[name] = qryPriceTypes[name];
        }
    };
    page("Fiyatlar",
         Grid{tmpStockPrice,
              {Column{"STOCKPRICETYPENAME", "Fiyat Adı"}.readOnly().width(28),
               Column{"PRICE", "Fiyat"}.format(priceFormat).width(14), Column{"CURRCODE", "Para Birimi"}.choice(),
               Column{"PRICEINVAT", "Kdv Dahil"}.readOnly().format(priceFormat).width(14),
               Column{"DESCRIPTION", "Açıklama"}.width(36), Column{"GRADENAME", "Nitelik Adı"}.readOnly()}}
             .fixedRows()
             .named("grdStockPrice"));
}

void TfrmStokKart::calculateGrossPrice() {
    DataSet& price = tmpStockPrice;
    if (!qryPriceTypes.Active() || !qryPriceTypes.Locate("STOCKPRICETYPEID", price["STOCKPRICETYPEID"].value()))
        return;
    const int kind = qryPriceTypes["VATINOUT"].AsBoolean() ? 0 : qryPriceTypes["STOCKPRICETYPETYPE"].AsInteger();
    const double rate = kind == SalesPriceType      ? qryMaster["VATSALES"].AsFloat()
                        : kind == PurchasePriceType ? qryMaster["VATPURCHASE"].AsFloat()
                                                    : 0;
    price["STOCKPRICETYPENAME"] = qryPriceTypes["STOCKPRICETYPENAME"];
    price["PRICEINVAT"] = price["PRICE"].AsFloat() * rate / 100 + price["PRICE"].AsFloat();
}

/// Gives each price type that the user may see, and that has no row yet, an empty one.
void TfrmStokKart::PriceTypeEkle() {
    const Quiet quiet(tmpStockPrice);
    for (int type = 0; type < qryPriceTypes.rowCount(); ++type) {
        const Value id = qryPriceTypes.valueAt(type, qryPriceTypes["STOCKPRICETYPEID"]);
        const bool barred = qryPriceTypes.valueAt(type, qryPriceTypes["BARRED"]).toBool();
        if (!barred && tmpStockPrice.findRow("STOCKPRICETYPEID;GRADEID", {id, 0}) < 0)
            tmpStockPrice.append({{"STOCKPRICETYPEID", id}, {"GRADEID", 0}});
    }
    tmpStockPrice.First();
}

/// The rows are only hidden, so that saving the card keeps them.
void TfrmStokKart::YetkisiOlmayanFiyatlariSil() {
    tmpStockPrice.filterBy([this] {
        return qryPriceTypes.findRow("STOCKPRICETYPEID;BARRED", {tmpStockPrice["STOCKPRICETYPEID"].value(), 1}) < 0;
    });
    tmpStockPrice.First();
}

void TfrmStokKart::addContractPage() {
    DataSet& contract = tmpActStockCont;
    page("Cari Sözleşmeleri", Grid{contract, contractColumns()}.named("grdActStockCont")).TabVisible =
        GetYetki(formcode::StockCard, RightContracts);
    get<GridView>("grdActStockContTv").OnEditing += [this](GridColumn& column, bool& allowed) {
        allowed &= column.FieldName() != "GRADENAME" || qryMaster.State() != dsInsert;
    };
    for (const auto& [entered, other] : {std::pair{"PRICE", "STOCKPRICETYPEID"}, {"STOCKPRICETYPEID", "PRICE"}}) {
        contract[entered].OnChange += [this, &rival = contract[other]](Field& field) {
            if (!isTyping() || field.AsFloat() <= 0 || rival.AsFloat() <= 0)
                return;
            MsgUyar("Fiyat veya Fiyat Tipinden birini giriniz.");
            rival.Clear();
        };
    }
    checkRequired(contract);
    contract.BeforePost += [this] { checkContract(); };
}

void TfrmStokKart::checkContract() {
    DataSet& contract = tmpActStockCont;
    if (!isTyping())
        return;
    if (contract["CONTSTARTDATE"].IsNull())
        contract["CONTSTARTDATE"] = session().glbPeriodStart;
    if (IsUniqueGridRow("ACTID;CONTSTARTDATE", contract))
        return;
    const QString taken =
        "'" + contract["ACTNAME"].AsString() + " - " + contract["CONTSTARTDATE"].AsString() + "' Eklenmiş.";
    contract.Cancel();
    MessageAbort(taken);
}

} // namespace kavrel
