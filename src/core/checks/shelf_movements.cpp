#include "core/checks/shelf_movements.h"

#include "core/data/queries.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

const QString MadeByDocument = "COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID";

bool anyMovement(const QString& condition, int root, int id) {
    return TableHasRecord("STOREHOUSETRANS", condition, {session().CompanyId, root, id});
}

} // namespace

bool RafGirisiVarmi(int root, int rootID) { return anyMovement(MadeByDocument, root, rootID); }

bool RafCikisiVarmi(int root, int rootID) { return anyMovement(MadeByDocument + " AND QEXIT > 0", root, rootID); }

bool RafYerlestirVarmi(int TRoot, int TRootID) {
    return anyMovement("COMPANYID = :CI AND TROOT = :ROOT AND TROOTID = :ID", TRoot, TRootID);
}

void RafGirisSil(int root, int rootID) {
    db().execute("DELETE STOREHOUSETRANS WHERE " + MadeByDocument, session().CompanyId, root, rootID);
}

void RafHareketSil(int root, int rootID) { RafGirisSil(root, rootID); }

} // namespace kavrel
