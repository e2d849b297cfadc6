#include "posting/engine/dispatch_links.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "posting/engine/movement_set.h"
#include "posting/engine/movement_types.h"
#include "posting/engine/undo.h"

#include <utility>

namespace kavrel {
namespace {

/// 0 for a kind that is not made from dispatches.
int dispatchKindOf(int root) {
    switch (root) {
    case kind::SalesInvoice:
        return kind::SalesDispatch;
    case kind::PurchaseInvoice:
    case kind::ProducerReceipt:
        return kind::PurchaseDispatch;
    case kind::SalesReturn:
        return kind::SalesReturnDispatch;
    case kind::PurchaseReturn:
        return kind::PurchaseReturnDispatch;
    default:
        return 0;
    }
}

} // namespace

DispatchLinks::DispatchLinks(MovementWriter& writer)
    : writer(writer), dispatchKind(dispatchKindOf(writer.document.Root)) {
    // A document saved for the first time has links to dispatches only where its save wrote them.
    if (dispatchKind == 0 || nothingStoredUnder(writer.document, {"DELIVERYTRANS"}))
        return;
    const sql::Result stored =
        db().select("SELECT ROOTRECEIPTITEMNO, RECEIPTID, ITEMNO, QUANTITY FROM DELIVERYTRANS WHERE" +
                        CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ROOTID",
                    writer.document.Root, writer.document.RootId);
    for (const Values& row : stored.rows)
        links[row[0].toInt()].push_back({row[1].toInt(), row[2].toInt(), row[3].toDouble()});
}

bool DispatchLinks::coverLine() const { return !links.empty() && links.contains(writer.line["ITEMNO"].AsInteger()); }

void DispatchLinks::revalueStock() {
    const DataSet& line = writer.line;
    for (const Link& link : linksOfLine())
        prices[{link.dispatchId, link.dispatchLine}] = {line["STOCKID"].AsInteger(), line["NETPRICE"].AsFloat(),
                                                        line["CURREXC"].AsFloat(),   line["CURRCODE"].value(),
                                                        line["TAXPRIVATE"].value(),  line["TAXPRIVATETOTAL"].value()};
}

void DispatchLinks::revalueExpense(const Movement& movement) {
    const std::vector<Link>& sources = linksOfLine();
    double quantity = 0;
    for (const Link& link : sources)
        quantity += link.quantity;

    // Each takes its share of the line by its quantity, and the shares add up to the line to the kuruş.
    double given = 0;
    for (const Link& link : sources) {
        const double share = quantity > 0 ? link.quantity / quantity : 1.0 / sources.size();
        const double from = std::exchange(given, given + share);
        auto row = std::make_unique<TupQuery>(
            "SELECT * FROM EXPREVTRANS WHERE" + CompanyPeriodCond() +
                " AND ROOT = :ROOT AND ROOTID = :ROOTID AND ROOTRECEIPTITEMNO = :LINE AND EXPREVID = :CARD",
            dispatchKind, link.dispatchId, link.dispatchLine, writer.line["EXPREVID"].AsInteger());
        if (row->IsEmpty())
            continue;
        row->Edit();
        writer.rewrite(*row, movement, from, given);
        revaluedExpenses.push_back(std::move(row));
    }
}

void DispatchLinks::write() {
    for (const std::unique_ptr<TupQuery>& row : revaluedExpenses)
        row->Post();
    revaluedExpenses.clear();
    if (prices.empty())
        return;
    const QString linkedRows = " FROM STOCKTRANS S JOIN (SELECT DISTINCT RECEIPTID, ITEMNO FROM DELIVERYTRANS WHERE" +
                               CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ROOTID) L" +
                               " ON S.ROOTID = L.RECEIPTID AND S.ROOTRECEIPTITEMNO = L.ITEMNO WHERE" +
                               AliasCompanyPeriodCond("S") + " AND S.ROOT = :DISPATCH";
    const int root = writer.document.Root, rootId = writer.document.RootId;
    MovementSet stored("STOCK", TupQuery("SELECT S.*" + linkedRows, root, rootId, dispatchKind));
    for (Values& row : stored.rows) {
        const auto at = [&](const char* column) -> Value& { return row[stored[column]]; };
        const auto found = prices.find({at("ROOTID").toInt(), at("ROOTRECEIPTITEMNO").toInt()});
        // What the dispatch has used up or made on the way keeps its cost.
        if (found == prices.end() || found->second.stockId != at("STOCKID").toInt() ||
            at("TRANSTYPE").toInt() == movement::Production)
            continue;
        const Prices& invoiced = found->second;
        const double quantity = at("QENTRY").toDouble() + at("QEXIT").toDouble();
        const double foreignPrice = TotalToCurr(invoiced.price, invoiced.rate);
        at("TAXPRIVATE") = invoiced.specialTaxRate;
        at("TAXPRIVATETOTAL") = invoiced.specialTax;
        at("PRICE") = invoiced.price;
        at("TOTAL") = invoiced.price * quantity;
        at("CURRCODE") = invoiced.currency;
        at("CURREXC") = invoiced.rate;
        at("CURRPRICE") = foreignPrice;
        at("CURRTOTAL") = foreignPrice * quantity;
    }
    // Two statements, however many rows there are.
    db().execute("DELETE S" + linkedRows, root, rootId, dispatchKind);
    stored.insert();
}

} // namespace kavrel
