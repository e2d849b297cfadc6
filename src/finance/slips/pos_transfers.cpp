#include "finance/slips/pos_transfers.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"

namespace kavrel {

void refuseWhenTransferred(int root, int rootId) {
    if (TableHasRecord("BANKTRANS", CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID AND SENDVIRMAN = 1",
                       {root, rootId}))
        MessageAbort("Fiş Virman Yapılmış.İşlem Yapamazsınız.");
}

void releaseTransferredCollections(int root, int rootId) {
    const QString links = "BANKPOSVIRMAN WHERE" + CompanyCond() + " AND BANKROOT = :ROOT AND BANKROOTID = :ID";
    for (DataSet& link : TupQuery("SELECT ROOT, ROOTID, ROOTRECEIPTITEMNO, TRANSITEMNO FROM " + links, root, rootId))
        db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 0 WHERE" + CompanyPeriodCond() +
                         " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :LINE AND ITEMNO = :ITEMNO",
                     link["ROOT"], link["ROOTID"], link["ROOTRECEIPTITEMNO"], link["TRANSITEMNO"]);
    db().execute("DELETE FROM " + links, root, rootId);
}

} // namespace kavrel
