#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace kavrel {

/// One stock movement of some lot, as a node of a lot's trace.
struct TraceRow {
    int companyId = 0, periodId = 0;
    QDateTime date;
    int root = 0, rootId = 0, rootLine = 0;
    QString rootReceiptNo, rootName;
    double entered = 0, issued = 0;
    QString accountNo, accountName, depotNo;
    int level = 0, id = 0, parentId = 0;
    int stockId = 0, gradeId = 0, lotId = 0, transType = 0, itemNo = 0;
    QString stockNo, stockName, gradeName, lotNo, oppositeLotNo, transTypeName, unitName, currency;
    double price = 0, currencyPrice = 0, total = 0, currencyTotal = 0;
    int imageIndex = 0; ///< 0 a production receipt, 1 an entry, 2 an exit
};

/// Where a lot went, traced backwards from its sales to the purchases and productions that brought it in.
struct LotTrace {
    std::vector<TraceRow> rows; ///< in the order of their `id`; a row whose `parentId` names no other row is a root
    double rawMaterialCost = 0; ///< "Toplam Hammadde Maliyeti": the purchases reached, at the quantities used
    double quantity = 0;        ///< "Miktar": what the last production of an undispatched lot made
    double unitCost() const { return rawMaterialCost == 0 || quantity == 0 ? 0 : rawMaterialCost / quantity; }
};

/// A trace never grows beyond this many rows; the rest stays unresolved.
inline constexpr int LotTraceCeiling = 5000;

/// Kinds of document and transaction types that the trace follows.
namespace lottrace {
inline constexpr int SalesDispatch = 102, PurchaseInvoice = 201, ProductionReceipt = 8023, Subcontract = 3552;
}

/// Traces the lot of the company; an unknown lot gives an empty trace.
LotTrace traceLot(int companyId, int lotId);

} // namespace kavrel
