#pragma once

#include "core/documents/root_record.h"

namespace kavrel {

/// Its bank sides are turned, by its screen or by `REVERSETRANS`.
inline constexpr int LoanPaymentKind = 657;

/// What a kind of document posts: its row of ISLEMLER. For each ledger, the type of its movements (0: the document's
/// own); their side, "B" debit, "A" credit or "BA" both; and whether they come from the header ("B") or from each
/// line ("D").
struct PostingRules {
    FixedText<30> BaslikCard; ///< The header's card: "ACT", "STOCK", "CASH", "BANK", "EXPREV", "WORKER" or "ACC".
    FixedText<30> DetayCard;  ///< The lines' card, likewise.

    int ACTTRANSTYPE = 0, CASHTRANSTYPE = 0, BANKTRANSTYPE = 0;
    int STOCKTRANSTYPE = 0, EXPREVTRANSTYPE = 0, WORKERTRANSTYPE = 0;
    FixedText<2> ACTBA, CASHBA, BANKBA, STOCKBA, EXPREVBA, WORKERBA;
    FixedText<1> ACTBD, CASHBD, BANKBD, STOCKBD, EXPREVBD, WORKERBD;

    int ACCSTOCKTRANSTYPE = 0; ///< The kind of the stock accounts on its voucher,
    int ACCVATTRANSTYPE = 0;   ///< and that of the VAT accounts.
};

/// Nothing for a kind without rules.
std::optional<PostingRules> postingRulesOf(int root);

/// A document with the rules of its kind as they apply to it: the engine's working copy of both.
struct RuledDocument : TRootRecord, PostingRules {
    using PostingRules::BaslikCard;
    using PostingRules::DetayCard;

    RuledDocument(const TRootRecord& document, const PostingRules& rules);

    /// The side letters of a ledger ("ACT" ...), the header card's first. A reversed account transfer and a loan
    /// payment have them the other way round.
    QString sidesOf(const QString& card) const;
};

/// Nothing for a kind without rules.
std::optional<RuledDocument> withPostingRules(const TRootRecord& document);

} // namespace kavrel
