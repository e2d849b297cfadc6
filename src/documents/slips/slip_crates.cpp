#include "documents/slips/slip_crates.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/kind_rules.h"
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

/// A crate row moves crates of the header's account: out with the goods that the document sends, in with those that
/// come back or arrive. A row without a crate is none, and each row is stored under a key that the save draws.
void completeCrates(const DocumentInSave& document) {
    if (!document.links)
        return;
    const Value account = document.header.has("ACTID") ? document.header["ACTID"].value() : Value(0);
    const StockSide side = hasTrait(document.draft.kind, KindTrait::ShipsGoods) ? StockSide::Exit : StockSide::Entry;
    for (TableRows& links : *document.links) {
        if (links.table.compare("PSTRONGBOXTRANS", Qt::CaseInsensitive) != 0)
            continue;
        links.ownKey = "PSTRONGBOXTRANSID";
        std::erase_if(links.rows, [](const Record& crate) { return crate["PSTRONGBOXID"].toInt() == 0; });
        for (Record& crate : links.rows)
            crate.set("ACTID", account).set("ENTRYEXIT", static_cast<int>(side)).remove("PSTRONGBOXTRANSID");
    }
}

const KindRulesRegistration crates{{
    .kinds = {kind::SalesDispatch, kind::SalesReturnDispatch, kind::PurchaseDispatch, kind::PurchaseReturnDispatch},
    .complete = completeCrates,
}};

} // namespace
} // namespace kavrel
