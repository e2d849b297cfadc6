#include "documents/invoices/sales_prices.h"

#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/system_parameters.h"
#include "documents/invoices/invoice_form.h"
#include "documents/prices/price_list_update.h"
#include "stock/prices/price_list.h"

#include <cmath>

namespace kavrel {
namespace {

int GetSatisFiyatId() { return static_cast<int>(GetSysParamInt("STOCKPRICETYPE_101")); }

/// Null for a line without a stock.
const DataSet* stockOfLine(TfrmFaturalar& invoice) {
    const int id = invoice.tmpDetail["STOCKID"].AsInteger();
    if (id < 1)
        return nullptr;
    invoice.GetStockBilgi(id);
    return &invoice.qryStock;
}

int priceDecimalsOf(const DataSet& stock) {
    return stock["ADVROTATE"].AsInteger() == 0 ? 2 : stock["ADVROTATE"].AsInteger();
}

} // namespace

double proposedSalesPrice(double netPrice, double vatRate, double margin, int decimals) {
    const double price = MyRound((vatRate / 100 + 1) * netPrice * (margin / 100 + 1), decimals);
    const double tenKurus = MyRound(price, 1);
    const double ending = SimpleRoundTo((price - tenKurus) * 10);
    if (ending == 0 || ending > 0.9)
        return price;
    return withoutBinaryNoise(tenKurus + (ending <= 0.5 ? 0.05 : 0.1));
}

void GetSatisFiyati(TfrmFaturalar& invoice) {
    const DataSet* stock = stockOfLine(invoice);
    if (!stock)
        return;
    DataSet& line = invoice.tmpDetail;
    line["TMPKAR"] = (*stock)["ADVRATE"];
    line["TMPSALESPRICE"] =
        MyRound(GetStokPrice(line["STOCKID"].AsInteger(), line["GRADEID"].AsInteger(), GetSatisFiyatId()),
                priceDecimalsOf(*stock));
}

void calculateSalesPrices(TfrmFaturalar& invoice) {
    const std::optional<QString> typed =
        ShowInputBox("Oran", TranslateText("Kar Marjını Giriniz (Zorunlu değil)", invoice.ClassName()) + " :");
    if (!typed)
        return;
    // The current line takes its stock's margin again unless one is given for every line.
    DataSet& line = invoice.tmpDetail;
    if (!line.IsEmpty()) {
        line.Edit();
        line["TMPKAR"] = 0;
        line.Post();
    }
    if (!typed->trimmed().isEmpty() && !IsNumeric(typed->trimmed()))
        MessageAbort("Yanlış Türde Değer Girdiniz.");
    const double margin = StrToFloatLocale(typed->trimmed());

    invoice.changeEachLine([&] {
        const DataSet* stock = stockOfLine(invoice);
        if (!stock)
            return;
        if (margin > 0 || line["TMPKAR"].AsFloat() <= 0)
            line["TMPKAR"] = margin > 0 ? margin : (*stock)["ADVRATE"].AsFloat();
        if (line["TMPKAR"].AsFloat() != 0) {
            line["TMPSALESPRICE"] = proposedSalesPrice(line["NETPRICE"].AsFloat(), line["VAT"].AsFloat(),
                                                       line["TMPKAR"].AsFloat(), priceDecimalsOf(*stock));
        }
    });
}

void storeSalesPrices(DataSet& lines) {
    if (GetSatisFiyatId() == 0)
        MessageAbort("Satış Fiyat Tipi Seçilmemiş.");
    lines.CheckBrowseMode();
    QStringList unpriced;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (lines.valueAt(row, lines["TMPSALESPRICE"]).toDouble() <= 0)
            unpriced << lines.valueAt(row, lines["ITEMNO"]).toString();
    }
    UpdateStockPricesFromInvoice(kind::SalesInvoice, lines, GetSatisFiyatId(), "TMPSALESPRICE");
    if (!unpriced.isEmpty())
        MsgUyar(unpriced.join(", ") + " Sıra No lu Satır[lar]ın Satış Fiyatı 0 dır.");
}

} // namespace kavrel
