#include "documents/slips/slip_crates.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "documents/saving/document_draft.h"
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

namespace {

StockSide sideOfCrates(const TfrmFISCLASS& slip) {
    return slip.kindHas(KindTrait::ShipsGoods) ? StockSide::Exit : StockSide::Entry;
}

} // namespace

void completeCrateMovement(TfrmFISCLASS& slip) {
    DataSet& movement = slip.qryPStrongBoxTrans;
    movement["ACTID"] = integerIn(slip.qryMaster, "ACTID");
    movement["ENTRYEXIT"] = sideOfCrates(slip);
    TableMaxValue(movement, "PSTRONGBOXTRANS", "PSTRONGBOXTRANSID");
}

void completeDraftedCrates(const TfrmFISCLASS& slip, TableRows& crates) {
    crates.ownKey = "PSTRONGBOXTRANSID";
    for (Record& crate : crates.rows)
        crate.set("ACTID", integerIn(slip.qryMaster, "ACTID"))
            .set("ENTRYEXIT", static_cast<int>(sideOfCrates(slip)))
            .remove("PSTRONGBOXTRANSID");
}

} // namespace kavrel
