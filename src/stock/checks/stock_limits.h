#pragma once

#include "platform/sql/value.h"

#include <QDateTime>
#include <map>
#include <optional>

/// The limits above zero: what orders have blocked, and the minimum on a stock's card.
namespace kavrel {

class DataSet;

/// What a document takes over from others, which the limits do not hold against it as it is saved.
struct TakenOver {
    /// Its dispatch links (DELIVERYTRANS rows, by ROOTRECEIPTITEMNO): an invoice's line that a dispatch moved already
    /// takes nothing from stock again.
    const DataSet* dispatchLinks = nullptr;
    /// What it delivers of order lines (ORDERSTRANS rows), by the order's RECEIPTID and the line's ITEMNO: it is
    /// what those lines blocked the stock for.
    std::map<std::pair<int, int>, double> ofOrderLines;
};

/// Refuses an exit document or a sales order that would eat into blocked stock: rolls back, warns and aborts.
/// Otherwise true. Call it inside the transaction of the save; the answer holds until that ends.
bool BlokKontrol(const DataSet& DetayTable, int Root, int RootId, const TakenOver& taken = {});
/// Why `BlokKontrol` would refuse, without a lock or a window; empty where it would not. A save that holds the books
/// refuses with it.
QString blockedStockRefusal(const DataSet& DetayTable, int Root, int RootId, const TakenOver& taken = {});
/// The text and values that `BlokKontrol` reads by, for `sql::Connection::readAhead`; empty where it reads nothing.
std::optional<std::pair<QString, Values>> blockageReading(const DataSet& DetayTable, int Root, int RootId,
                                                          const TakenOver& taken = {});

/// Warns, and answers true, when issuing `Miktar` would take a warehouse below the stock's minimum. `DepotId` 0 is the
/// stock's own warehouse. Only with the switch YESNO_STKMINMIKTARKONTROL.
bool StokMinMiktarKontrol(int StockId, int Root, int RootId, const QDateTime& TransDate, double Miktar, int DepotId);
/// The same for all lines of a document that issues stock, in one warning. It only warns, so call it before the
/// checks that lock.
bool warnBelowMinimum(const DataSet& lines, int Root, int RootId, const QDateTime& TransDate,
                      const DataSet* dispatchLinks = nullptr);

/// Shows what is on hand and reserved of a stock, by grade and warehouse.
void StokMiktarUyarisi(int StokId);

} // namespace kavrel
