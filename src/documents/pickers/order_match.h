#pragma once

#include <QDateTime>

namespace kavrel {

class Component;
class DataSet;
class TupMemoryData;
class TfrmFISPARAMIKTARCLASS;

/// "Sipariş Eşleştir": ties the document's lines to open order lines of its account, by hand or automatically, and
/// gives matched lines the prices and discounts of their orders. A document that is not edited shows its matches.
void matchOrderLinks(TfrmFISPARAMIKTARCLASS& document);

/// The same window for lines that another kind of screen keeps.
struct OrderMatchRequest {
    Component& owner;
    int root = 0;       ///< the kind of document that the lines will become
    int senderRoot = 0; ///< the kind of the screen that asks
    int accountId = 0;
    int orderKind = 0;
    QDateTime date;
    const DataSet& lines; ///< ITEMNO, STOCKID, STOCKNO, STOCKNAME, GRADEID, GRADENAME and QUANTITY
    bool viewOnly = false;
};
/// Shows the matches in `links` (ROOTRECEIPTITEMNO, RECEIPTID, ITEMNO and the quantities) and lets the user change
/// them. True when they were confirmed: `links` then holds the new matches. Any other close leaves `links` as it was.
bool matchLinesToOrders(const OrderMatchRequest& request, TupMemoryData& links);

} // namespace kavrel
