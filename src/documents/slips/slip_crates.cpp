#include "documents/slips/slip_crates.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/slip_ports.h"
#include "stock/library/line_rows.h"

namespace kavrel {

void PStrongBoxTrans_Islemleri(TfrmFISCLASS& slip) {
    DataSet& crates = slip.tmpPStrongBoxTrans;
    if (!slip.kindHas(KindTrait::CarriesCrates) || !crateEntry)
        return;
    if (crates.IsEmpty() &&
        !TableHasRecord("PSTRONGBOXSTOCK", CompanyCond() + " AND STOCKID IN (" + stockIdsOf(slip.tmpDetail) + ")"))
        return;

    crates.Append();
    crateEntry->enterCrates(crates);
    crates.CheckBrowseMode();
    for (int row = crates.rowCount() - 1; row >= 0; --row) {
        crates.moveTo(row);
        if (crates["PSTRONGBOXID"].AsInteger() == 0)
            crates.Delete();
    }
}

void completeCrateMovement(TfrmFISCLASS& slip) {
    DataSet& movement = slip.qryPStrongBoxTrans;
    const bool leaves = slip.kindHas(KindTrait::ShipsGoods);
    movement["ACTID"] = integerIn(slip.qryMaster, "ACTID");
    movement["ENTRYEXIT"] = leaves ? StockSide::Exit : StockSide::Entry;
    TableMaxValue(movement, "PSTRONGBOXTRANS", "PSTRONGBOXTRANSID");
}

} // namespace kavrel
