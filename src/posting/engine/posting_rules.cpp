#include "posting/engine/posting_rules.h"

#include "core/session/session.h"

namespace kavrel {
namespace {

struct LedgerFields {
    const char* card;
    int PostingRules::*type;
    FixedText<2> PostingRules::*sides;
    FixedText<1> PostingRules::*level;
};

using R = PostingRules;
constexpr LedgerFields ledgers[] = {
    {"ACT", &R::ACTTRANSTYPE, &R::ACTBA, &R::ACTBD},
    {"CASH", &R::CASHTRANSTYPE, &R::CASHBA, &R::CASHBD},
    {"BANK", &R::BANKTRANSTYPE, &R::BANKBA, &R::BANKBD},
    {"STOCK", &R::STOCKTRANSTYPE, &R::STOCKBA, &R::STOCKBD},
    {"EXPREV", &R::EXPREVTRANSTYPE, &R::EXPREVBA, &R::EXPREVBD},
    {"WORKER", &R::WORKERTRANSTYPE, &R::WORKERBA, &R::WORKERBD},
};

} // namespace

std::optional<PostingRules> postingRulesOf(int root) {
    const DataSet& rule = IslemlerQuery(root);
    if (rule.IsEmpty())
        return {};
    const auto text = [&](const QString& column) { return rule[column].AsString().trimmed(); };

    PostingRules rules{.BaslikCard = text("BASLIKCARD"), .DetayCard = text("DETAYCARD")};
    for (const LedgerFields& ledger : ledgers) {
        const QString card = ledger.card;
        rules.*ledger.type = rule[card + "TRANSTYPE"].AsInteger();
        rules.*ledger.sides = text(card + "BA");
        rules.*ledger.level = text(card + "BD");
    }
    rules.ACCSTOCKTRANSTYPE = rule["ACCSTOCKTRANSTYPE"].AsInteger();
    rules.ACCVATTRANSTYPE = rule["ACCVATTRANSTYPE"].AsInteger();
    return rules;
}

RuledDocument::RuledDocument(const TRootRecord& document, const PostingRules& rules)
    : TRootRecord(document), PostingRules(rules) {
    // Whatever reads it as the document alone sees the cards of the rules too.
    TRootRecord::BaslikCard = rules.BaslikCard;
    TRootRecord::DetayCard = rules.DetayCard;
    if (SystemCurrCode.isEmpty())
        SystemCurrCode = session().SystemDoviz;
}

QString RuledDocument::sidesOf(const QString& card) const {
    const auto* ledger = std::ranges::find_if(ledgers, [&](const LedgerFields& fields) { return card == fields.card; });
    QString sides = ledger == std::end(ledgers) ? QString() : QString(this->*ledger->sides);
    const bool paysLoan = LoanPayment || (Root == LoanPaymentKind && REVERSETRANS);
    if ((card == "ACT" && REVERSETRANS) || (card == "BANK" && paysLoan))
        std::ranges::reverse(sides);
    return sides;
}

std::optional<RuledDocument> withPostingRules(const TRootRecord& given) {
    if (const std::optional<PostingRules> rules = postingRulesOf(given.Root))
        return RuledDocument(given, *rules);
    return {};
}

} // namespace kavrel
