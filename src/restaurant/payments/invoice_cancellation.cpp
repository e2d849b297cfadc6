// Cancelling a restaurant invoice of today.
#include "restaurant/payments/invoice_cancellation.h"

#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "posting/engine/undo.h"
#include "restaurant/payments/restaurant_invoice.h"

namespace kavrel::restaurant {

std::vector<RestaurantInvoice> todaysInvoicesOfTable(const QString& actNo) {
    const auto& s = session();
    ensureOrderArchive();
    std::vector<RestaurantInvoice> invoices;
    // A restaurant invoice carries its order's number, and the order lies in the archive with its table.
    for (const auto& r : db().select(R"(SELECT I.RECEIPTID, I.TRANSDATE, ISNULL(I.TOTAL, 0), I.ACTNO, I.ACTNAME,
            I.DESCRIPTION2
        FROM VE_INVOICE I
        WHERE I.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.TRANSTYPE = 101 AND I.SALESTYPE = 3
          AND CONVERT(DATE, I.INSERTDATE) = :TODAY
          AND EXISTS (SELECT 1 FROM RESTORDERS R LEFT JOIN ACT A ON A.COMPANYID = R.COMPANYID AND A.ACTID = R.ACTID
                      WHERE R.COMPANYID = I.COMPANYID AND R.CPERIODID = I.CPERIODID
                        AND CONVERT(NVARCHAR(20), R.RECEIPTID) = I.DOCUMENTNO
                        AND (A.ACTNO = :ACTNO OR I.ACTNO = :ACTNO OR I.DESCRIPTION2 = :ACTNO))
        ORDER BY I.INSERTDATE)",
                                     s.CompanyId, s.CPeriodId, QDate::currentDate(), actNo)
                             .rows)
        invoices.push_back(
            {r[0].toInt(), r[1].toDateTime(), r[2].toDouble(), r[3].toString(), r[4].toString(), r[5].toString()});
    return invoices;
}

void cancelRestaurantInvoice(int invoiceId) {
    const auto& s = session();
    auto& connection = db();
    try {
        Transaction cancelling{connection};
        const int linked = connection
                               .scalar(R"(SELECT TOP 1 ISNULL(RECEIPTID, 0) FROM ORDERSTRANS
                                   WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ROOT = 101 AND ROOTID = :ID)",
                                       s.CompanyId, s.CPeriodId, invoiceId)
                               .toInt();
        const int table = linked == 0 ? 0
                                      : connection
                                            .scalar(R"(SELECT A.ACTID FROM ACT A JOIN INVOICE I
                                          ON I.COMPANYID = A.COMPANYID AND A.ACTNO = I.DESCRIPTION2
                                      WHERE A.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.RECEIPTID = :ID)",
                                                    s.CompanyId, s.CPeriodId, invoiceId)
                                            .toInt();
        // What the invoice moved and took of its order goes with it, and so do its further card payments.
        withdrawDocument({.kind = 101, .id = invoiceId});
        if (linked != 0) {
            // The order that the withdrawn invoice closed is open on its table again, as it stood before its bill.
            markDocument("ORDERS", linked, {{"STATUS", 2}, {"ACTID", table}});
            markDocument("ORDERSITEM", linked, {{"STATUS", 2}});
        }
        cancelling.commit();
    } catch (const std::exception& error) {
        throw Error("Hata Oluştu. Tekrar deneyiniz.\rHata : " + QString::fromUtf8(error.what()));
    }
}

} // namespace kavrel::restaurant
