#pragma once

#include "core/documents/root_record.h"

namespace kavrel {

/// Its bank sides are turned, by its form or by `REVERSETRANS`.
inline constexpr int LoanPaymentKind = 657;

/// A document with the row of ISLEMLER for its kind: its cards, and the types, sides and levels of its ledgers.
struct RuledDocument : TRootRecord {
    int ACCSTOCKTRANSTYPE = 0; ///< The kind of the stock accounts on its voucher,
    int ACCVATTRANSTYPE = 0;   ///< and that of the VAT accounts.

    /// The side letters of a ledger ("ACT" ...), the header card's first. A reversed account transfer and a loan
    /// payment have them the other way round.
    QString sidesOf(const QString& card) const;
};

/// Nothing for a kind without rules.
std::optional<RuledDocument> withPostingRules(const TRootRecord& document);

} // namespace kavrel
