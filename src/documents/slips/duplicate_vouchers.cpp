#include "documents/slips/duplicate_vouchers.h"

#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {

sql::Connection::Batch duplicateVouchersReading() {
    constexpr int ClosingVoucher = 4204;
    // The documents come from the table of duplicates, which the voucher rows' trigger keeps, and not from a count of
    // all voucher rows of the company.
    TupQuery reading;
    reading.SQL = R"(
            SELECT DISTINCT I.ROOT, I.ROOTID
            FROM ACCRECEIPTDUPLICATE D
            JOIN ACCRECEIPTITEM I ON I.COMPANYID = D.COMPANYID AND I.ROOT = D.ROOT AND I.ROOTID = D.ROOTID
                                 AND ISNULL(I.ROOTRECEIPTITEMNO, 0) = D.ROOTRECEIPTITEMNO
            JOIN ACCRECEIPT V ON V.COMPANYID = I.COMPANYID AND V.CPERIODID = I.CPERIODID AND V.RECEIPTID = I.RECEIPTID
            WHERE D.COMPANYID = :CI AND D.ROOT <> :REGISTERDAY
              AND NOT EXISTS (SELECT 1 FROM ACCRECEIPT C
                              WHERE C.COMPANYID = :CI AND C.TRANSTYPE = :CLOSING AND C.TRANSDATE >= V.TRANSDATE))";
    return reading.readingWith({Value(session().CompanyId), Value(kind::RegisterDay), Value(ClosingVoucher)});
}

bool MukerrerMuhasebeVarmi() {
    const auto [text, values] = duplicateVouchersReading();
    TupQuery found;
    found.SQL = text;
    QString documents;
    for (DataSet& document : found.openWith(values))
        documents += "\rEkran:" + document["ROOT"].AsString() + " Ref.No:" + document["ROOTID"].AsString();
    if (!documents.isEmpty())
        MsgUyar(
            "          Mükerrer Muhasebe Kayıtları Var. \rFiş Kaynaklarından İptal Edip Yeniden Muhasebeleştiriniz:\r" +
            documents);
    return !documents.isEmpty();
}

} // namespace kavrel
