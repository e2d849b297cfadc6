#pragma once

#include "platform/data/dataset.h"

namespace kavrel {

/// Shows the shortages of a document, and below them where the focused stock is without that document. The list has
/// the id and number of stock, warehouse and lot, STOCKNAME, GRADEID, GRADENAME, QREM and QEXIT.
void ShowStokBakiyeUyariListesi(DataSet& shortages, int Root, int RootId);

} // namespace kavrel
