#pragma once

#include "stock/library/line_rows.h"

#include <optional>

/// The modal dialogs in which document lines get their serial numbers. The first two work on the current record of
/// `line` and on the document's serial table, which is open; `owner` is the document form. They answer the number of
/// serials that the line has after OK, which the document makes its quantity; nothing after a cancel, or after
/// "Miktar Giriniz" for a line without quantity.
namespace kavrel {

struct SerialEntryRequest {
    DataSet& line;
    DataSet& serials;
    int Root = 0;
    bool editable = true;  ///< false only shows the serials
    bool fromMenu = false; ///< the user asked to see them
};
/// New rows get their line, stock and side here, and their warranty from the table's `AfterInsert`. The dialog itself
/// refuses repeated and empty numbers, and fills in the id of a known one. Rows stay in the table after a cancel too.
std::optional<int> enterSerials(Component& owner, const SerialEntryRequest& request);

struct SerialExitRequest {
    DataSet& line;
    DataSet& serials;
    QDateTime Tarih;
    int Root = 0;
    int RootId = 0; ///< the document's id, whose saved serials can be chosen again; for kind 8050 the packaging slip's
    int ActId = 0;
    bool editable = true;
    bool fromMenu = false; ///< otherwise a line that has all its serials opens no dialog
};
/// Offers the serials that are in the line's warehouse, and after OK replaces the line's exit rows.
std::optional<int> chooseExitSerials(Component& owner, const SerialExitRequest& request);

/// Whether a line has a stock whose serial numbers are only noted when it is issued (FOLLOWSERIALFREE).
bool HasFreeSerialStocks(const DataSet& lines);
/// The text and values that `HasFreeSerialStocks` reads by, for `sql::Connection::readAhead`.
std::pair<QString, Values> freeSerialStocksReading(const DataSet& lines);
/// Asks for the serial numbers of all such lines, starting from those saved with the document. The table has ITEMNO,
/// STOCKID, STOCKSERIESID, SERIESNO, WARRANTYSTART, WARRANTYEND, DESCRIPTION and DEPOTID; null when the user cancels.
std::unique_ptr<TupMemoryData> SelectFreeSerialExits(int Root, int RootId, DataSet& lines, const QDateTime& Tarih);

} // namespace kavrel
