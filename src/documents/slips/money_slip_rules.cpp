// What the money slips' screen refuses of a slip before it saves it, refused of a slip that code saves as the screen
// would.

#include "core/documents/root_record.h"
#include "core/messages/catalogue.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// A slip of the money slips' tables that an import, an integration or a conversion saves as its screen would.
bool savedAsItsScreen(const DocumentDraft& draft) {
    if (!asItsScreen(draft.origin))
        return false;
    static const QStringList moneyTables{"CASHRECEIPT", "BANKRECEIPT", "ACTRECEIPT"};
    return draft.table.isEmpty() && moneyTables.contains(DocumentTables::of(draft.kind).header);
}

/// The screen's word for a card of the kind.
QString nounOf(const QString& card) {
    static const QHash<QString, QString> nouns{{"CASH", "Kasa"},  {"ACT", "Cari"},        {"BANK", "Banka"},
                                               {"STOCK", "Stok"}, {"WORKER", "Personel"}, {"EXPREV", "Gelir/Gider"}};
    return nouns.value(card, "Kart");
}

QString emptyField(const QString& label, const QString& column) {
    return label + " - [" + column + "]  " + messageText("MsgBosGecilemez");
}

/// The header's card, each line's card (unless the kind lets a line go without one) and each line's amount are
/// required, as the screen's required fields are; a line that gives its amount in its currency alone has its amount at
/// its rate (`money_line_defaults.cpp`).
void refuseEmptyCards(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!savedAsItsScreen(draft))
        return;
    const TupQuery& definition = IslemlerQuery(draft.kind);
    if (definition.IsEmpty())
        return;
    const QString headerCard = definition["BASLIKCARD"].AsString().trimmed(),
                  lineCard = definition["DETAYCARD"].AsString().trimmed();
    if (!headerCard.isEmpty() && draft.header[headerCard + "ID"].toInt() == 0)
        return findings.push_back({.text = emptyField(nounOf(headerCard) + " Ref.", headerCard + "ID")});
    const bool linesNeedACard = !lineCard.isEmpty() && !definition["DETAYBOS"].AsBoolean();
    for (const Record& line : draft.lines) {
        if (linesNeedACard && line[lineCard + "ID"].toInt() == 0)
            return findings.push_back({.text = emptyField(nounOf(lineCard) + " Ref.", lineCard + "ID")});
        if (line["TOTAL"].toDouble() == 0 && !(line["TOTAL"].isNull() && line["CURRTOTAL"].toDouble() != 0))
            return findings.push_back({.text = emptyField("Tutar", "TOTAL")});
    }
}

const KindRulesRegistration moneySlips{{.check = refuseEmptyCards}};

} // namespace
} // namespace kavrel
