// What the money slips' screen gives a line as it is typed, given by their save to a line that code writes without it:
// the cash closing's and a card's collections' transfers, an import or a text file name a line's card by its own key
// and give its amount in the company's money alone.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/root_record.h"
#include "core/numbers/rounding.h"
#include "core/session/system_parameters.h"
#include "documents/prices/line_amounts.h"
#include "documents/rules/draft_currency.h"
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
/// leaves out its currency takes its card's (`giveLineItsCardsCurrency`); one that gives its amount in its currency
/// alone has its amount, to the kuruş, and one that leaves out its amount in its currency has that, at its rate; one
/// without a description takes the slip's default; and each takes what the slip base gives a new line. What a line
/// gives stays.
void giveLinesWhatTheScreenGives(const DocumentInSave& slip) {
    DataSet& lines = slip.lines;
    giveLinesTheHeadersCodeAndProject(slip.header, lines);
    const TupQuery& definition = IslemlerQuery(slip.draft.kind);
    const QString cardKind = definition.IsEmpty() ? QString() : definition["DETAYCARD"].AsString().trimmed();
    Field* card = lines.FindField("CARDID");
    const Field* ownCard = cardKind.isEmpty() ? nullptr : lines.FindField(cardKind + "ID");
    Field* currencyTotal = lines.FindField("CURRTOTAL");
    Field* total = lines.FindField("TOTAL");
    const Field* rate = lines.FindField("CURREXC");
    Field* description = lines.FindField("DESCRIPTION");
    std::optional<QString> described;
    const std::vector<Record>& given = slip.draft.lines;
    for (int row = 0; row < lines.rowCount(); ++row) {
        lines.moveTo(row);
        lines.Edit();
        if (card && ownCard && card->AsInteger() == 0 && ownCard->AsInteger() > 0)
            *card = ownCard->value();
        if (row < std::ssize(given) && ownCard && rate)
            giveLineItsCardsCurrency(given[row], lines, cardKind, ownCard->AsInteger(), [&](const QString& currency) {
                return rateOfDraft(currency, lines["CURRDATE"].value());
            });
        if (total && currencyTotal && rate && total->IsNull() && !currencyTotal->IsNull())
            *total = MyRound(currencyTotal->AsFloat() * rate->AsFloat(), RoundToKurus);
        if (currencyTotal && total && rate && currencyTotal->IsNull() && rate->AsFloat() > 0)
            *currencyTotal = total->AsFloat() / rate->AsFloat();
        if (description && description->IsNull()) {
            if (!described)
                described = defaultDescription(slip.draft.kind, slip.header);
            *description = *described;
        }
        lines.Post();
    }
}

const KindRulesRegistration moneyLines{{.kinds = moneySlipKinds(), .completeLines = giveLinesWhatTheScreenGives}};

} // namespace
} // namespace kavrel
