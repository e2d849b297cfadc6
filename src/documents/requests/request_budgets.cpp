#include "documents/requests/request_budgets.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "platform/data/database.h"

namespace kavrel {

void updateBudgetsOfRequestsBehind(int kind, int documentId) {
    if ((kind != kind::PurchaseInvoice && kind != kind::PurchaseOrder) || !requestBudgets)
        return;
    const QString ofDocument = CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID";
    if (!TableHasRecord("ORDERSTRANS", ofDocument, {kind, documentId}) &&
        !TableHasRecord("DELIVERYTRANS", ofDocument, {kind, documentId}))
        return;
    const QString toOffer = R"(
        SELECT DISTINCT R.BUDGETID FROM REQUESTITEM R
        JOIN REQUESTTRANS RT ON RT.COMPANYID = R.COMPANYID AND RT.RECEIPTID = R.RECEIPTID AND RT.ITEMNO = R.ITEMNO
            AND RT.ROOT = 213
        JOIN PURCHTRANS PT ON PT.COMPANYID = RT.COMPANYID AND PT.RECEIPTID = RT.ROOTID AND PT.ITEMNO = RT.ROOTRECEIPTITEMNO)";
    const QString toDocument =
        kind == kind::PurchaseOrder ? QString(" WHERE PT.ROOT = :ROOT AND PT.ROOTID = :ID AND") : QString(R"(
        JOIN ORDERSTRANS OT ON OT.COMPANYID = PT.COMPANYID AND OT.RECEIPTID = PT.ROOTID AND OT.ITEMNO = PT.ROOTRECEIPTITEMNO
        JOIN DELIVERYTRANS DT ON DT.COMPANYID = OT.COMPANYID AND DT.RECEIPTID = OT.ROOTID AND DT.ITEMNO = OT.ROOTRECEIPTITEMNO
        WHERE DT.ROOT = :ROOT AND DT.ROOTID = :ID AND)");
    for (const Values& row :
         db().select(toOffer + toDocument + AliasCompanyPeriodCond("R") + " AND ISNULL(R.BUDGETID, 0) <> 0", kind,
                     documentId)
             .rows)
        requestBudgets->UpdateButce(row.at(0).toInt());
}

} // namespace kavrel
