// What an invoice that may go out as an e-document must state, whoever saves it: its screen, an import, the staged
// posting of received documents or a conversion.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "documents/numbering/e_document_numbers.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

/// A draft of the invoice's own screen (a sale's, a purchase return's), or of code that saves it as that screen would;
/// not a register's, a restaurant's or a retail slip's sale, which their own screens state.
bool asOnTheInvoiceScreen(const DocumentDraft& draft) {
    const bool byScreen = draft.origin == DraftOrigin::Screen || asItsScreen(draft.origin);
    return byScreen && (draft.formCode == 0 || draft.formCode == draft.kind);
}

/// A line without VAT, or VAT withheld, needs the exemption's reason on the header of a sale in a company that uses
/// e-documents, and of a purchase return where the company also sends e-invoices or e-archive invoices. Checked on the
/// lines' worked-out totals.
void refuseZeroVatWithoutExemption(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    if (!asOnTheInvoiceScreen(draft) || !IsEDocCompany())
        return;
    if (draft.kind == kind::PurchaseReturn && !HasEDocIntegrator({dteInvoice, dteArchiveInvoice}))
        return;
    if (ExemptionReasonMissing(document.header, document.lines, {draft.kind}))
        throw SaveRefused("İstisna nedeni boş geçilemez.");
}

/// An invoice of an e-invoice or e-archive type, a dispatch of an e-dispatch type where the company sends them.
bool isOfAnEDocumentType(int kind, const DataSet& header) {
    const int type = header["RECEIPTTYPE"].AsInteger();
    if (hasTrait(kind, KindTrait::NumberedAsEInvoice))
        return !IsNonEDocType(type);
    return hasTrait(kind, KindTrait::IssuesEDispatch) && GetDocumentTypeValue(type, "EDESPATCH").toBool() &&
           HasEDocIntegrator({dteDespatch});
}

/// The numbers of an e-document series follow their dates: with its number drawn, a document is not dated before the
/// newest of its kind in its series, unless a change keeps the date that it had.
void refuseDateBeforeItsSeries(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    const DataSet& header = document.header;
    if (!asOnTheInvoiceScreen(draft) || !IsEDocCompany() || !isOfAnEDocumentType(draft.kind, header))
        return;
    const std::optional<QString> series = seriesOfDefaultProvider(header, draft.kind);
    if (!series)
        return;
    const QString table = DocumentTables::of(draft.kind).header;
    const QDate date = header["TRANSDATE"].AsDate();
    if (draft.id > 0 &&
        db().scalar("SELECT TRANSDATE FROM " + table + " WHERE " + CompanyCond() + " AND RECEIPTID = :ID", draft.id)
                .toDate() == date)
        return;
    if (const QString refusal = seriesDateRefusal(table, *series, draft.kind, date); !refusal.isEmpty())
        throw SaveRefused(refusal);
}

const KindRulesRegistration seriesInDateOrder{{.beforeHeader = refuseDateBeforeItsSeries}};
const KindRulesRegistration exemptionsStated{
    {.kinds = {kind::SalesInvoice, kind::PurchaseReturn}, .complete = refuseZeroVatWithoutExemption}};

} // namespace
} // namespace kavrel
