// What an invoice that may go out as an e-document must state, whoever saves it: its screen, an import, the staged
// posting of received documents or a conversion.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "documents/invoices/sale_checks.h"
#include "documents/items/carriage_rules.h"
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

/// What the invoice's screen asks of a sale in a foreign currency to an e-invoice user (one currency), of a sale to the
/// public sector (its goods' classification) and of a sale in a company
/// that uses e-documents (the reason of an exemption, an export's terms...), and of a purchase return where the company
/// also sends e-invoices or e-archive invoices the reason of its exemption where a line carries no VAT or its VAT is
/// withheld. Checked on the worked-out totals.
void refuseWhatTheInvoiceLacks(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    if (!asOnTheInvoiceScreen(draft))
        return;
    DataSet& header = document.header;
    if (draft.kind == kind::SalesInvoice) {
        if (const std::optional<SaleFinding> finding = currencyFinding(header, document.lines))
            throw SaveRefused(finding->text);
        if (header["ISGOVINVOICE"].AsBoolean())
            if (const QStringList unclassified = unclassifiedLines(document.lines); !unclassified.isEmpty())
                throw SaveRefused(unclassified.join('\n'));
    }
    if (!IsEDocCompany())
        return;
    if (draft.kind == kind::SalesInvoice) {
        const bool isExport = GetDocumentTypeValue(header["RECEIPTTYPE"].AsInteger(), "INVEXPORT").toBool();
        if (const std::optional<SaleFinding> finding = saleFinding(header, document.lines, isExport))
            throw SaveRefused(finding->text);
    } else if (HasEDocIntegrator({dteInvoice, dteArchiveInvoice}) &&
               ExemptionReasonMissing(header, document.lines, {draft.kind})) {
        throw SaveRefused("İstisna nedeni boş geçilemez.");
    }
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

/// An e-dispatch names who carries its goods, whoever writes it: a carrier with one of its drivers, or a driver of its
/// own. Not of a screen that makes no e-documents (the service desk's dispatch).
void refuseEDispatchWithoutDriver(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    const int formCode = draft.formCode > 0 ? draft.formCode : draft.kind;
    if (!IsEDocCompany() || hasRule(formCode, FormRule::WithoutEDocuments) ||
        !isOfAnEDocumentType(draft.kind, document.header))
        return;
    if (const QString refusal = carriageRefusal(Record::of(document.header)); !refusal.isEmpty())
        throw SaveRefused(refusal);
}

const KindRulesRegistration seriesInDateOrder{{.beforeHeader = refuseDateBeforeItsSeries}};
const KindRulesRegistration whatTheTaxOfficeAsks{
    {.kinds = {kind::SalesInvoice, kind::PurchaseReturn}, .complete = refuseWhatTheInvoiceLacks}};
const KindRulesRegistration whoCarriesAnEDispatch{
    {.kinds = {kind::SalesDispatch, kind::PurchaseReturnDispatch}, .complete = refuseEDispatchWithoutDriver}};

} // namespace
} // namespace kavrel
