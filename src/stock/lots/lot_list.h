#pragma once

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

} // namespace kavrel
