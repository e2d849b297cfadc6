#include "documents/barcodes/variant_lines.h"

#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "documents/slips/document_slip.h"
#include "forms/slips/slip_ports.h"
#include "stock/library/stock_facts.h"

namespace kavrel {
namespace {

/// The stock whose variants this one is among; 0 for an ordinary stock.
int matrixStockOf(int stockId) {
    const DataSet& stock = StokBilgi(stockId);
    return stock["MATRIX"].AsBoolean() ? stockId : std::max(stock["MATRIXSTOCKID"].AsInteger(), 0);
}

void addLine(TfrmFISCLASS& form, DataSet& line, const AssortmentContents::Share& variant) {
    line.Append();
    line["STOCKID"] = variant.stockId;
    form.TmpDetailSatirAlanDegisti(line["STOCKNO"]);
    line["QUANTITY"] = variant.quantity;
    form.TmpDetailSatirAlanDegisti(line["QUANTITY"]);
    if (kind::isStockSlip(form.Tag))
        for (const char* name : {"STOCKNO", "STOCKNAME", "UNITID"})
            AssignFieldValue(line[name], StokBilgi(variant.stockId)[name]);
    line.Post();
}

} // namespace

bool EnterMatrixStockLines(DataSet& lines) {
    // The lines that are added have variants for their stocks.
    static bool running = false;
    const int stockId = FieldValueOrDefault(lines, "STOCKID", 0).toInt();
    auto* form = screenOf<TfrmFISCLASS>(lines);
    if (running || stockId == 0 || !form || !variantEntry)
        return false;
    const int matrixStockId = matrixStockOf(stockId);
    if (matrixStockId == 0)
        return false;

    const Override once(running, true);
    const auto variants = variantEntry->ask(matrixStockId, StokBilgi(matrixStockId)["MATRIXID"].AsInteger());
    if (variants.empty())
        return false;
    lines.Cancel();
    {
        const Override totalsLater(form->OnBaslikHesapla, true), takingOver(form->OnIslemSecim, true);
        for (const auto& variant : variants)
            addLine(*form, lines, variant);
    }
    form->BaslikHesapla();
    return true;
}

} // namespace kavrel
