#pragma once

#include "platform/data/query.h"
#include "stock/lots/lot_dialogs.h"

/// The lots that a line could be issued from: one row for each lot and warehouse.
namespace kavrel {

std::vector<FieldDef> lotListFields();

/// Fills the list, oldest lot first, with a few statements however many lots there are, and ticks the lots that the
/// line has already. `orderLinks`, which may be null, names the orders whose reservations the line may use.
///
/// While the document is edited, QREM is what is left for this line: the document's saved movements do not count, and
/// what its other lines hold now does.
void fillLotList(TupMemoryData& list, const LotExitRequest& request, const DataSet* orderLinks, bool allDepots);

/// The balances of the stock's lots by warehouse, oldest lot first: the sums of the movements up to `date` that meet
/// `condition` on alias T, with the facts of their lots, and in LATERTDEXIT what left them after that day.
TupQuery lotBalances(int stock, const QDateTime& date, const QString& condition);

/// Adds to each listed lot what is reserved of it, and what of that the request's line may use.
void addReservations(TupMemoryData& list, const LotExitRequest& request, const DataSet* orderLinks);

} // namespace kavrel
