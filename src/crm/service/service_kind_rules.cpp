// What the save of a service desk's slip does with the fault and warranty records that its lines take whole, whoever
// saves it: a fault that a slip takes is dealt with, and a warranty record moves on to the supplier or back.

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "crm/service/warranty_picker.h"
#include "documents/links/source_links.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int FaultRoot = 7525, WarrantyRoot = 7526;
constexpr int SalesDispatch = 102, PurchaseDispatch = 202;

/// The draft gives the records that its lines take as rows of ROOTTRANS whose sources it settles itself.
bool takesRecordsWhole(const DocumentDraft& draft) {
    return std::ranges::any_of(draft.rows, [](const TableRows& rows) {
        return rows.byColumn == "TROOTID" && !rows.settlesSources &&
               rows.table.compare("ROOTTRANS", Qt::CaseInsensitive) == 0;
    });
}

QString recordLinks(const QString& columns) {
    return "SELECT " + columns +
           " FROM ROOTTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND TROOT = :KIND AND TROOTID = :ID";
}

void setWarrantyStates(const DataSet& links, int state) {
    for (int row = 0; row < links.rowCount(); ++row)
        db().execute("UPDATE DORVGUARANT SET STATE = :STATE WHERE " + CompanyCond() + " AND DORVGUARANTID = :ID", state,
                     links.valueAt(row, links["ROOTID"]));
}

/// The records that the stored slip took, read before its links go, for their states to follow the save.
struct StoredLinks {
    int kind = 0, id = 0;
    std::unique_ptr<TupQuery> faults;
};

StoredLinks& storedLinks() {
    static StoredLinks links;
    return links;
}

/// The stored slip's warranty records are back where they were before it; its faults follow the save.
void takeBack(const StoredDocument& stored) {
    if (stored.why != Withdrawal::Change)
        return;
    auto faults = std::make_unique<TupQuery>(recordLinks("*"), session().CompanyId, FaultRoot, stored.kind, stored.id);
    const TupQuery warranties(recordLinks("ROOTID"), session().CompanyId, WarrantyRoot, stored.kind, stored.id);
    if (faults->IsEmpty() && warranties.IsEmpty())
        return;
    setWarrantyStates(warranties, stored.kind == PurchaseDispatch ? WarrantyAtTheSupplier : WarrantyAtTheCompany);
    storedLinks() = {stored.kind, stored.id, std::move(faults)};
}

void settle(const WrittenDocument& written, const DocumentInSave& document) {
    StoredLinks stored = std::exchange(storedLinks(), {});
    if (!takesRecordsWhole(document.draft))
        return;
    if (stored.faults && document.draft.id > 0 && stored.id == written.id)
        for (DataSet& link : *stored.faults)
            UpdateRootStatus(link, false);
    TupQuery faults(recordLinks("*"), session().CompanyId, FaultRoot, written.kind, written.id);
    for (DataSet& link : faults)
        UpdateRootStatus(link, false);
    const TupQuery warranties(recordLinks("ROOTID"), session().CompanyId, WarrantyRoot, written.kind, written.id);
    setWarrantyStates(warranties, written.kind == PurchaseDispatch ? WarrantyClosed : WarrantyAtTheSupplier);
}

/// The service desk's slips are dispatches.
const KindRulesRegistration faultsAndWarranties{
    {.kinds = {SalesDispatch, PurchaseDispatch}, .withdraw = takeBack, .afterPosting = settle}};

} // namespace
} // namespace kavrel
