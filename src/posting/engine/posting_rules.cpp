#include "posting/engine/posting_rules.h"

#include "core/session/session.h"
#include "posting/record_values.h"

namespace kavrel {
namespace {

struct LedgerFields {
    const char* card;
    int TRootRecord::*type;
    FixedText<2> TRootRecord::*sides;
    FixedText<1> TRootRecord::*level;
};

using R = TRootRecord;
constexpr LedgerFields ledgers[] = {
    {"ACT", &R::ACTTRANSTYPE, &R::ACTBA, &R::ACTBD},
    {"CASH", &R::CASHTRANSTYPE, &R::CASHBA, &R::CASHBD},
    {"BANK", &R::BANKTRANSTYPE, &R::BANKBA, &R::BANKBD},
    {"STOCK", &R::STOCKTRANSTYPE, &R::STOCKBA, &R::STOCKBD},
    {"EXPREV", &R::EXPREVTRANSTYPE, &R::EXPREVBA, &R::EXPREVBD},
    {"WORKER", &R::WORKERTRANSTYPE, &R::WORKERBA, &R::WORKERBD},
};

} // namespace

QString RuledDocument::sidesOf(const QString& card) const {
    const auto* ledger = std::ranges::find_if(ledgers, [&](const LedgerFields& fields) { return card == fields.card; });
    QString sides = ledger == std::end(ledgers) ? QString() : QString(this->*ledger->sides);
    const bool paysLoan = belongsTo(*TableMaster, "TfrmKrediOdeme") || (Root == LoanPaymentKind && REVERSETRANS);
    if ((card == "ACT" && REVERSETRANS) || (card == "BANK" && paysLoan))
        std::ranges::reverse(sides);
    return sides;
}

std::optional<RuledDocument> withPostingRules(const TRootRecord& given) {
    const DataSet& rule = IslemlerQuery(given.Root);
    if (rule.IsEmpty())
        return {};
    const auto text = [&](const QString& column) { return rule[column].AsString().trimmed(); };

    RuledDocument document{given, rule["ACCSTOCKTRANSTYPE"].AsInteger(), rule["ACCVATTRANSTYPE"].AsInteger()};
    document.BaslikCard = text("BASLIKCARD");
    document.DetayCard = text("DETAYCARD");
    for (const LedgerFields& ledger : ledgers) {
        const QString card = ledger.card;
        document.*ledger.type = rule[card + "TRANSTYPE"].AsInteger();
        document.*ledger.sides = text(card + "BA");
        document.*ledger.level = text(card + "BD");
    }
    if (document.SystemCurrCode.isEmpty())
        document.SystemCurrCode = session().SystemDoviz;
    return document;
}

} // namespace kavrel
