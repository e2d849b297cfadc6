#include "documents/invoices/invoice_rules.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/numbers/currency.h"
#include "documents/items/closed_payment.h"
#include "documents/items/item_document.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"

namespace kavrel {

QString noteStatingRate(const QString& note, const QString& currency, double rate, const QString& localCurrency) {
    const QString mark = " DÖVİZ KURU : ";
    if (currency.isEmpty() || isLocalCurrency(currency) || note.contains(mark))
        return note;
    return currency + mark + formatNumber(rate) + " " + localCurrency + "\r\n" + note;
}

QString dispatchTakenRefusal(int dispatchId, int invoiceId) {
    if (!TableHasRecord("DELIVERY", CompanyPeriodCond() + " AND RECEIPTID = :ID AND STATUS = :STATUS",
                        {dispatchId, StatusClosed}))
        return {};
    const QString advice = "\rLütfen Başka bir irsaliye seçiniz!";
    if (invoiceId == 0)
        return "İlgili İrsaliyeye ait fatura oluşturulmuş!" + advice;
    // A dispatch that this invoice holds already may have been shared with others from the start.
    TupQuery other("SELECT ROOTRECEIPTNO, TRANSDATE FROM DELIVERYTRANS WHERE " + CompanyPeriodCond() +
                       " AND RECEIPTID = :DISPATCH AND ROOTID <> :INVOICE AND NOT EXISTS (SELECT 1 FROM DELIVERYTRANS"
                       " WHERE " +
                       CompanyPeriodCond() + " AND RECEIPTID = :DISPATCH AND ROOTID = :INVOICE)",
                   dispatchId, invoiceId);
    if (other.IsEmpty())
        return {};
    return "İlgili İrsaliye diğer kullanıcı tarafından\r" + other["TRANSDATE"].AsString() + "\r tarihinde\r" +
           other["ROOTRECEIPTNO"].AsString() + " nolu fatura ile bağlanmış!" + advice;
}

bool costCorrectedByAnother(int kind, int id) {
    // A price-difference invoice spread over it has corrected the cost of its stock movements.
    return kind == kind::PurchaseInvoice && id > 0 &&
           (TableHasRecord("COSTTRANS", CompanyPeriodCond() + " AND ROOT = :KIND AND ROOTID = :ID AND TROOT <> :KIND",
                           {kind, id}) ||
            db().scalar("SELECT COUNT(*) FROM SPRICEDIFF WHERE RECEIPTID = :ID", id).toInt() > 0);
}

QString cardPaymentsRefusal(int kind, int salesType, int headerCardAccount, bool hasCardRows) {
    if (!cardsFollowTheHeader(kind, salesType) || headerCardAccount != 0 || !hasCardRows)
        return {};
    return "K.Kart Tutar veya Pos Tutar'a değer girilmeden \r"
           "Kredi Kartlarına kayıt girilmez. \rLütfen Kredi Kart kayıtlarını siliniz.";
}

QString madeElsewhere(int salesType) {
    switch (salesType) {
    case RetailSale:
        return "Perakende Satıştır. Buradan ";
    case InstalmentSale:
        return "Taksitli Satıştır. Buradan ";
    case RestaurantBill:
        return "Bu Fatura Restaurant Menüsünden Oluşmuştur. ";
    default:
        return {};
    }
}

} // namespace kavrel
