#include "documents/rules/taken_over.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "forms/base/form_rules.h"

namespace kavrel {
namespace {

using namespace kind;

/// Rows of the link table that name the document as the source that they took lines of.
bool isTakenBy(const QString& links, int id, const QString& also = {}, const Values& alsoValues = {}) {
    Values values{id};
    values.insert(values.end(), alsoValues.begin(), alsoValues.end());
    return TableHasRecord(links, CompanyPeriodCond() + " AND RECEIPTID = :ID" + also, values);
}

} // namespace

QString takenOverRefusal(int kind, int id, Withdrawal action) {
    if (id <= 0)
        return {};
    if (hasTrait(kind, KindTrait::InvoicedLater) && isTakenBy("DELIVERYTRANS", id))
        return action == Withdrawal::Delete ? "İrsaliye Faturalaşmış. Silemezsiniz" : "İrsaliye Faturalaşmış.";
    // A return keeps the invoice lines that it gives back: without them it would credit what the books no longer sold.
    if (action != Withdrawal::Change && hasTrait(kind, KindTrait::GivesLinesToReturns) &&
        isTakenBy("INVOICETRANS", id, " AND ROOT IN (:SALES, :SALESDISPATCH, :PURCHASES, :PURCHASEDISPATCH)",
                  {SalesReturn, SalesReturnDispatch, PurchaseReturn, PurchaseReturnDispatch}))
        return action == Withdrawal::Delete ? "Faturadan İade Yapılmış. Silemezsiniz" : "Faturadan İade Yapılmış.";
    if (action == Withdrawal::Change && hasTrait(kind, KindTrait::ClosedMeansDelivered) &&
        isTakenBy("ORDERSTRANS", id) &&
        SqlSelectInt("SELECT STATUS FROM " + DocumentTables::of(kind).header + " WHERE" + CompanyPeriodCond() +
                         " AND RECEIPTID = :ID",
                     {id}) == StatusClosed)
        return "Sipariş İrsaliyeleşmiş veya Faturalaşmış.Değiştiremezsiniz";
    return {};
}

namespace {

/// Whoever changes, deletes or cancels a document of these kinds, its save or its withdraw refuses what others have
/// taken over: the dispatches that invoices take, the invoices that returns take, the orders that others deliver.
const KindRulesRegistration takenOver{
    {.kinds = {kind::SalesInvoice, kind::SalesDispatch, kind::SalesOrder, kind::SalesReturnDispatch,
               kind::PurchaseInvoice, kind::PurchaseDispatch, kind::PurchaseOrder, kind::PurchaseReturnDispatch},
     .withdraw = [](const StoredDocument& stored) {
         if (const QString refusal = takenOverRefusal(stored.kind, stored.id, stored.why); !refusal.isEmpty())
             throw SaveRefused(refusal);
     }}};

} // namespace

} // namespace kavrel
