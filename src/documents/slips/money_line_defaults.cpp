// What the money slips' screen gives a line as it is typed, given by their save to a line that code writes without it:
// the cash closing's and a card's collections' transfers, an import or a text file name a line's card by its own key
// and give its amount in the company's money alone.

#include "core/data/conditions.h"
#include "core/documents/root_record.h"
#include "core/session/system_parameters.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/money_slip_totals.h"
#include "documents/slips/slip_line_defaults.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// The description that the screen gives a new line: that of the slip's document type, else the company's for the
/// kind, as the screen has the type's replace the company's once the slip has a type.
QString defaultDescription(int kind, const DataSet& header) {
    const int type = header.has("RECEIPTTYPE") ? header["RECEIPTTYPE"].AsInteger() : 0;
    if (type == 0)
        return GetSysParam("DEFAULTACIKLAMA_" + QString::number(kind));
    return db()
        .scalar("SELECT DEFAULTDESC FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID", type)
        .toString();
}

/// A line that leaves out the screen's key of its card (CARDID) takes it from the column of its kind of card; one that
/// leaves out its amount in its currency has its amount at its rate; one without a description takes the slip's
/// default; and each takes what the slip base gives a new line. What a line gives stays.
void giveLinesWhatTheScreenGives(const DocumentInSave& slip) {
    DataSet& lines = slip.lines;
    giveLinesTheHeadersCodeAndProject(slip.header, lines);
    const TupQuery& definition = IslemlerQuery(slip.draft.kind);
    const QString cardKey = definition.IsEmpty() ? QString() : definition["DETAYCARD"].AsString().trimmed() + "ID";
    Field* card = lines.FindField("CARDID");
    const Field* ownCard = cardKey.size() > 2 ? lines.FindField(cardKey) : nullptr;
    Field* currencyTotal = lines.FindField("CURRTOTAL");
    const Field* total = lines.FindField("TOTAL");
    const Field* rate = lines.FindField("CURREXC");
    Field* description = lines.FindField("DESCRIPTION");
    std::optional<QString> described;
    lines.forEach([&] {
        const bool namesCard = card && ownCard && card->AsInteger() == 0 && ownCard->AsInteger() > 0;
        const bool valuesCurrency = currencyTotal && total && rate && currencyTotal->IsNull() && rate->AsFloat() > 0;
        const bool describes = description && description->IsNull();
        if (!namesCard && !valuesCurrency && !describes)
            return;
        lines.Edit();
        if (namesCard)
            *card = ownCard->value();
        if (valuesCurrency)
            *currencyTotal = total->AsFloat() / rate->AsFloat();
        if (describes) {
            if (!described)
                described = defaultDescription(slip.draft.kind, slip.header);
            *description = *described;
        }
        lines.Post();
    });
}

const KindRulesRegistration moneyLines{{.kinds = moneySlipKinds(), .completeLines = giveLinesWhatTheScreenGives}};

} // namespace
} // namespace kavrel
