#include "documents/invoices/purchase_costs.h"

#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "documents/items/line_card_kinds.h"
#include "platform/data/dataset.h"
#include "posting/engine/cost_rows.h"

namespace kavrel {
namespace {

bool holdsLinesOf(const DataSet& lines, const QString& cardKind) {
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (cardKindOfLine(lines, row) == cardKind)
            return true;
    }
    return false;
}

double netTotalOf(const DataSet& lines, const QString& cardKind) {
    double total = 0;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (cardKindOfLine(lines, row) == cardKind)
            total += lines.valueAt(row, lines["NETTOTAL"]).toDouble();
    }
    return total;
}

} // namespace

void shareExpensesAmongLines(DataSet& lines, const DataSet* stored) {
    // Without expense lines, now or before this edit, the column holds the goods surplus, and stays. An expense line
    // of nothing shares nothing: the goods cost no more than their own prices.
    if (!holdsLinesOf(lines, "EXPREV") && (!stored || !holdsLinesOf(*stored, "EXPREV")))
        return;
    const double StokToplam = netTotalOf(lines, "STOCK"), GGToplam = netTotalOf(lines, "EXPREV");
    lines.forEach([&] {
        if (cardKindOfLine(lines, lines.currentRow()) != "STOCK")
            return;
        lines.Edit();
        lines["MINUSCOST"] = SafeDivide(lines["NETTOTAL"].AsFloat(), StokToplam) * GGToplam;
        lines.Post();
    });
}

void GiderMaliyetDagit(int invoiceId, const DataSet& storedLines) {
    if (!holdsLinesOf(storedLines, "EXPREV"))
        return;
    for (int row = 0; row < storedLines.rowCount(); ++row) {
        const auto of = [&](const char* name) { return storedLines.valueAt(row, storedLines[name]); };
        if (cardKindOfLine(storedLines, row) != "STOCK")
            continue;
        const double quantity = of("QUANTITY").toDouble();
        CostTransAdd(kind::PurchaseInvoice, invoiceId, of("ITEMNO").toInt(), kind::PurchaseInvoice, invoiceId,
                     of("STOCKID").toInt(), 0, quantity, SafeDivide(of("MINUSCOST").toDouble(), quantity));
    }
}

} // namespace kavrel
