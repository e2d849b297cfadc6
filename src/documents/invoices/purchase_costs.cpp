#include "documents/invoices/purchase_costs.h"

#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "platform/data/dataset.h"
#include "posting/engine/cost_rows.h"

namespace kavrel {
namespace {

double netTotalOf(const DataSet& lines, const QString& cardKind) {
    double total = 0;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (lines.valueAt(row, lines["ACTIONCODE"]).toString() == cardKind)
            total += lines.valueAt(row, lines["NETTOTAL"]).toDouble();
    }
    return total;
}

} // namespace

void shareExpensesAmongLines(DataSet& lines, const DataSet* stored) {
    const double StokToplam = netTotalOf(lines, "STOCK"), GGToplam = netTotalOf(lines, "EXPREV");
    // Without expenses, now or before this edit, the column holds the goods surplus, and stays.
    if (GGToplam == 0 && (!stored || netTotalOf(*stored, "EXPREV") == 0))
        return;
    lines.forEach([&] {
        if (lines["ACTIONCODE"].AsString() != "STOCK")
            return;
        lines.Edit();
        lines["MINUSCOST"] = SafeDivide(lines["NETTOTAL"].AsFloat(), StokToplam) * GGToplam;
        lines.Post();
    });
}

void GiderMaliyetDagit(int invoiceId, const DataSet& storedLines) {
    if (netTotalOf(storedLines, "EXPREV") == 0)
        return;
    for (int row = 0; row < storedLines.rowCount(); ++row) {
        const auto of = [&](const char* name) { return storedLines.valueAt(row, storedLines[name]); };
        if (of("ACTIONCODE").toString() != "STOCK")
            continue;
        const double quantity = of("QUANTITY").toDouble();
        CostTransAdd(kind::PurchaseInvoice, invoiceId, of("ITEMNO").toInt(), kind::PurchaseInvoice, invoiceId,
                     of("STOCKID").toInt(), 0, quantity, SafeDivide(of("MINUSCOST").toDouble(), quantity));
    }
}

} // namespace kavrel
