#include "posting/engine/posting_rules.h"

#include "core/session/session.h"
#include "platform/data/database.h"

#include <map>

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

std::optional<PostingRules> readPostingRules(int root) {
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

} // namespace

// A save asks for the rules of its kind when it posts and again for its voucher. The kinds change only when the schema
// manager loads the built-in rows, which a trigger announces: the rules are kept by kind until ISLEMLER changes.
std::optional<PostingRules> postingRulesOf(int root) {
    struct Kept {
        quint64 mark = 0;
        std::optional<PostingRules> rules;
    };
    thread_local std::map<int, Kept> kept;
    const quint64 mark = db().rowsChangeMark({"ISLEMLER"});
    if (const auto known = kept.find(root); mark != 0 && known != kept.end() && known->second.mark == mark)
        return known->second.rules;
    if (kept.size() >= 64)
        kept.clear();
    std::optional<PostingRules> rules = readPostingRules(root);
    kept[root] = {mark, rules};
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
