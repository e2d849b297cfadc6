// What the save of an instalment sale does beside its tables, whoever saves it: it makes its own movements from its
// plan and papers once they are stored.

#include "core/documents/document_kinds.h"
#include "documents/instalments/instalment_sale.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int InstalmentSaleType = 2; ///< SALESTYPE of a sales invoice that is an instalment sale

void postSavedInstalmentSale(const WrittenDocument& written, const DocumentInSave&) {
    if (written.kind == kind::InstalmentSale ||
        (written.header.has("SALESTYPE") && written.header["SALESTYPE"].AsInteger() == InstalmentSaleType))
        postInstalmentSale(written.kind, written.id);
}

const KindRulesRegistration instalmentSales{
    {.kinds = {kind::SalesInvoice, kind::InstalmentSale}, .afterPosting = postSavedInstalmentSale}};

} // namespace
} // namespace kavrel
