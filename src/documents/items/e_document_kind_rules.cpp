// What an invoice that may go out as an e-document must state, whoever saves it: its screen, an import, the staged
// posting of received documents or a conversion.

#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"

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

const KindRulesRegistration exemptionsStated{
    {.kinds = {kind::SalesInvoice, kind::PurchaseReturn}, .complete = refuseZeroVatWithoutExemption}};

} // namespace
} // namespace kavrel
