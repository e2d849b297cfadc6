#include "documents/rules/taken_over.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/numbers/rounding.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "forms/base/form_rules.h"
#include "forms/slips/closings.h"
#include "platform/data/database.h"

#include <algorithm>
#include <map>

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

/// The amounts of the instalments of the document's plan that balance closings have paid, by instalment.
std::map<int, double> paidInstalmentsOf(int kind, int id) {
    std::map<int, double> amounts;
    for (const Values& row : db().select("SELECT DCPLANID, TOTAL FROM DCPLAN P WHERE" + AliasCompanyPeriodCond("P") +
                                             " AND ROOT = :ROOT AND ROOTID = :ID AND EXISTS (SELECT 1 FROM DCPLANITEM I"
                                             " WHERE I.DCPLANID = P.DCPLANID)",
                                         kind, id)
                                 .rows)
        amounts[row.at(0).toInt()] = SimpleRoundTo(row.at(1).toDouble());
    return amounts;
}

/// A change of a document on account keeps each instalment that balance closings have paid at its amount, as the
/// document's screen refuses to edit it while they stand: an instalment dropped would leave its payments to no row,
/// one lowered below them would be paid past its amount while the rest owed more than the account, and one raised
/// would stay settled while it was still owed.
const KindRulesRegistration paidInstalmentsKept{
    {.kinds = {kind::SalesInvoice, kind::PurchaseInvoice, kind::SalesReturn, kind::PurchaseReturn, kind::Income,
               kind::Expense, kind::ExpenseReturn, kind::IncomeReturn},
     .withdraw = [](const StoredDocument& stored) {
         if (stored.why != Withdrawal::Change || !stored.replacement || !stored.holdsRowsOf("DCPLAN"))
             return;
         const std::vector<Record>& plan = stored.replacement->plan;
         for (const auto& [instalment, amount] : paidInstalmentsOf(stored.kind, stored.id)) {
             const auto kept =
                 std::ranges::find_if(plan, [&](const Record& row) { return row["DCPLANID"].toInt() == instalment; });
             if (kept == plan.end() || SimpleRoundTo((*kept)["TOTAL"].toDouble()) != amount)
                 throw SaveRefused(closedDocumentWarning);
         }
     }}};

} // namespace

} // namespace kavrel
