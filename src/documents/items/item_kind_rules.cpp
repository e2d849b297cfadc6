// What the save of an item document does beside its tables, whoever saves it: the prices that it passes on.

#include "core/session/system_parameters.h"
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

const KindRulesRegistration pricesPassedOn{{.afterPosting = passPricesOn}};

} // namespace
} // namespace kavrel
