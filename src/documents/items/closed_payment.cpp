// What a document paid at once names of its cash box and bank, whoever saves it.

#include "documents/items/closed_payment.h"

#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {

bool cardsFollowTheHeader(int kind, int salesType) {
    return kind::among(kind, {kind::SalesInvoice, kind::PurchaseInvoice}) &&
           !kind::among(salesType, {RetailSale, InstalmentSale, RestaurantBill});
}

ClosedPaymentRefusal closedPaymentRefusal(int cashId, int bankId, double bankPart, double total) {
    if (cashId == 0 && !SameFloat(bankPart, total))
        return {"CASHNO", "Kasa Seçiniz"};
    if (bankId == 0 && bankPart > 0)
        return {"BANKNO", "Banka Seçmek Zorundasınız"};
    return {};
}

namespace {

/// A draft that code saves as the kind's screen would is refused as that screen refuses it, once its totals are worked
/// out. What the cards pay is the header's card payment, with the further card rows (INVOICEPAYMENTBANK) of an invoice
/// of the invoice screen; the register's, the restaurant's and the other writers' sales are paid at their tills.
void refuseClosedPaymentWithoutCashOrBank(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    const DataSet& header = document.header;
    if (!asItsScreen(draft.origin) || !hasTrait(draft.kind, KindTrait::MayBePaidAtOnce) || !header.has("PAYMENTTYPE") ||
        header["PAYMENTTYPE"].AsInteger() != PaymentAtOnce)
        return;
    const auto column = [&header](const char* name) { return header.has(name) ? header[name].AsFloat() : 0.0; };
    double bankPart = column("BANKTOTAL");
    if (document.otherRows && cardsFollowTheHeader(draft.kind, int(column("SALESTYPE")))) {
        for (const TableRows& rows : *document.otherRows)
            if (rows.table.compare("INVOICEPAYMENTBANK", Qt::CaseInsensitive) == 0)
                for (const Record& card : rows.rows)
                    bankPart += card["TOTAL"].toDouble();
    }
    const ClosedPaymentRefusal refusal =
        closedPaymentRefusal(int(column("CASHID")), int(column("BANKID")), bankPart, column("TOTAL"));
    if (!refusal.text.isEmpty())
        throw SaveRefused(refusal.text);
}

const KindRulesRegistration paidAtOnce{{.complete = refuseClosedPaymentWithoutCashOrBank}};

} // namespace
} // namespace kavrel
