#include "documents/slips/duplicate_vouchers.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/systemlib/document_kinds.h"
#include "platform/data/query.h"

namespace kavrel {

bool MukerrerMuhasebeVarmi() {
    constexpr int ClosingVoucher = 4204;
    QString documents;
    for (DataSet& document : TupQuery(R"(
            SELECT DISTINCT I.ROOT, I.ROOTID
            FROM (SELECT ROOT, ROOTID, ROOTRECEIPTITEMNO FROM ACCRECEIPTITEM
                  WHERE COMPANYID = :CI AND ROOT > 0 AND ROOT <> :REGISTERDAY
                  GROUP BY ACCID, ROOT, ROOTID, ROOTRECEIPTITEMNO, ITEMNO HAVING COUNT(*) > 1) D
            JOIN ACCRECEIPTITEM I ON I.COMPANYID = :CI AND I.ROOT = D.ROOT AND I.ROOTID = D.ROOTID
                                 AND ISNULL(I.ROOTRECEIPTITEMNO, 0) = ISNULL(D.ROOTRECEIPTITEMNO, 0)
            JOIN ACCRECEIPT V ON V.COMPANYID = I.COMPANYID AND V.CPERIODID = I.CPERIODID AND V.RECEIPTID = I.RECEIPTID
            WHERE NOT EXISTS (SELECT 1 FROM ACCRECEIPT C
                              WHERE C.COMPANYID = :CI AND C.TRANSTYPE = :CLOSING AND C.TRANSDATE >= V.TRANSDATE))",
                                      session().CompanyId, kind::RegisterDay, ClosingVoucher))
        documents += "\rEkran:" + document["ROOT"].AsString() + " Ref.No:" + document["ROOTID"].AsString();
    if (!documents.isEmpty())
        MsgUyar(
            "          Mükerrer Muhasebe Kayıtları Var. \rFiş Kaynaklarından İptal Edip Yeniden Muhasebeleştiriniz:\r" +
            documents);
    return !documents.isEmpty();
}

} // namespace kavrel
