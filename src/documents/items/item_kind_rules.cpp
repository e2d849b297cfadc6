// What the save of an item document does beside its tables, whoever saves it: the prices that it passes on, and what
// it carries onto the cost of earlier purchases.

#include "core/session/system_parameters.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/prices/contract_prices.h"
#include "documents/prices/price_list_update.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// A purchase's prices go to the stocks' purchase price list and the supplier's contracts, a sale's to the customer's
/// contracts, where the company has them follow.
void passPricesOn(const WrittenDocument& written, const DocumentInSave& document) {
    DataSet &header = written.header, &lines = written.lines;
    const int account = header.has("ACTID") ? header["ACTID"].AsInteger() : 0;
    const QDateTime date = header["TRANSDATE"].AsDateTime();
    if (hasTrait(written.kind, KindTrait::PassesPurchasePricesOn)) {
        if (!isSwitchOn("YESNO_PRICEUPDATE_201") && lines.has("NETPRICE"))
            document.notices << passPricesToPriceList(
                written.kind, header, lines, static_cast<int>(GetSysParamInt("STOCKPRICETYPE_201")), "NETPRICE");
        if (account > 0 && isSwitchOn("YESNO_CARISOZ_201"))
            UpdateContractPrices(account, lines, isSwitchOn("YESNO_CARISOZUPDATE"), date);
    } else if (hasTrait(written.kind, KindTrait::PassesSalesPricesOn) && isSwitchOn("YESNO_CARISOZ_101")) {
        UpdateContractPrices(account, lines, isSwitchOn("YESNO_CARISOZUPDATE_101"), date);
    }
}

/// An amount that the document carries onto lines of earlier purchase invoices (its rows of INVOICETRANS) is part of
/// what their goods cost. A change has taken the stored rows' costs back first.
void chargeLinkedInvoices(const WrittenDocument& written, const DocumentInSave& document) {
    TupQuery* links = written.linksOf("INVOICETRANS");
    const int formCode = document.draft.formCode > 0 ? document.draft.formCode : written.kind;
    if (links && !links->IsEmpty() && hasRule(formCode, FormRule::ChargesLinkedInvoices))
        UpdateInvoiceLinkCosts(written.header, *links);
}

const KindRulesRegistration pricesPassedOn{{.afterPosting = passPricesOn}};
const KindRulesRegistration linkedInvoicesCharged{{.afterPosting = chargeLinkedInvoices}};

} // namespace
} // namespace kavrel
