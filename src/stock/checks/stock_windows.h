#pragma once

#include "platform/data/dataset.h"

namespace kavrel {

/// What follows the window: whether the save or the delete goes on when it is closed.
struct ShortageOutcome {
    bool goesOn = false;
    bool deleting = false;
    bool stored = false; ///< the window follows a save that has stored the document
};

/// Shows the shortages of a document, and below them where the focused stock is without that document. The list has
/// the id and number of stock, warehouse and lot, STOCKNAME, GRADEID, GRADENAME, QREM and QEXIT.
void ShowStokBakiyeUyariListesi(DataSet& shortages, int Root, int RootId, ShortageOutcome outcome = {});

} // namespace kavrel
