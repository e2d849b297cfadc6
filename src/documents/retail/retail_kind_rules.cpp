// How a retail sale posts, whoever writes it: the restaurant's bill and the retail slip, typed at the counter, written
// by code or changed from its stored draft, are posted by the database's procedure for retail sales in one pass; the
// slip typed at the counter, or saved by code as its screen would, gets no voucher as it is saved.
#include "core/documents/document_kinds.h"
#include "documents/saving/kind_rules.h"

namespace kavrel {
namespace {

/// A sale of the counter: the restaurant's bill, the bonus counter's sale, the invoices of the sales that a
/// workstation's register handed over, or a slip flagged as a retail slip (SALESRECEIPT), as the retail slip's screen
/// flags each new one. A return of one is posted by the engine, as a sales return, and so is the register day's
/// invoice.
bool isRetailSale(const DocumentDraft& draft) {
    const Record& header = draft.header;
    if (const int type = header["TRANSTYPE"].toInt(); type != 0 && type != kind::SalesInvoice)
        return false;
    return draft.origin == DraftOrigin::Restaurant || draft.origin == DraftOrigin::BonusCounter ||
           draft.origin == DraftOrigin::RegisterInvoices || header["SALESRECEIPT"].toBool();
}

const KindRulesRegistration retailSales{{
    .kinds = {kind::SalesInvoice},
    // A writer that holds the document's movements back (an import not yet approved) still does.
    .posting = [](const DocumentDraft& draft) -> std::optional<PostingMode> {
        if (draft.posting == PostingMode::None || !isRetailSale(draft))
            return std::nullopt;
        return PostingMode::Retail;
    },
}};

/// A retail slip typed at the counter, a sale or a return, gets no voucher as it is saved, nor does one that code saves
/// as the slip's screen would (an import, an integration, a conversion).
const KindRulesRegistration retailSlips{{
    .kinds = {kind::SalesInvoice, kind::SalesReturn},
    .makesVoucher = [](const DocumentDraft& draft) -> std::optional<bool> {
        const bool asTheSlipsScreen = draft.origin == DraftOrigin::Screen || asItsScreen(draft.origin);
        if (!asTheSlipsScreen || !draft.header["SALESRECEIPT"].toBool())
            return std::nullopt;
        return false;
    },
}};

} // namespace
} // namespace kavrel
