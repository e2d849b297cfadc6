// What an item document that is deleted or cancelled takes back beside its tables, whoever withdraws it: the
// maintenance services that it took lines of, the shelf exits that go with it, and the fabric rolls and packages that
// it held.

#include "core/checks/shelf_movements.h"
#include "core/data/conditions.h"
#include "core/screens/rights.h"
#include "documents/items/e_document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

void releaseRows(const QString& statement, const QString& key, int id) {
    db().execute(statement + " WHERE" + CompanyPeriodCond() + " AND " + key + " = :ID", id);
}

void withdrawBesideLinks(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Change)
        return;
    db().execute("DELETE FROM MSERVICETRANS WHERE" + CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                 stored.kind, stored.id);
    if (stored.why != Withdrawal::Delete)
        return;
    // A kind whose goods are placed on shelves has its entries taken back by the withdraw itself.
    if (hasTrait(stored.kind, KindTrait::DeletesShelfExits) || hasTrait(stored.kind, KindTrait::ShelfExitsGoWithCancel))
        RafGirisSil(stored.kind, stored.id);
    if (hasRule(stored.kind, FormRule::ReleasesFabricRolls))
        releaseRows("UPDATE PROLLPRO SET STATUS = 2", "TRANSFERID", stored.id);
    if (hasRule(stored.kind, FormRule::ReleasesPackages))
        releaseRows("UPDATE PPACKAGE SET DELIVERYID = 0", "DELIVERYID", stored.id);
}

/// An invoice that went out as an e-document is what its receiver holds: whoever changes or deletes it, it stays.
void refuseChangingWhatWentOut(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Cancel || !hasTrait(stored.kind, KindTrait::LockedOnceEInvoiced))
        return;
    if (const QString lock = eDocumentLock(stored.header["EINVGUID"].toString(), stored.header["EARCHGUID"].toString(),
                                           stored.header["EINVSTATUS"].toString(),
                                           stored.why == Withdrawal::Change ? RightEdit : RightDelete);
        !lock.isEmpty())
        throw SaveRefused(lock);
}

const KindRulesRegistration besideLinks{{.withdraw = withdrawBesideLinks}};
const KindRulesRegistration sentInvoicesKept{{.withdraw = refuseChangingWhatWentOut}};

} // namespace
} // namespace kavrel
