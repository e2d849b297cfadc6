#pragma once

#include <QString>

#include <optional>

namespace kavrel {

/// The side of a movement or a voucher row. For stock, debit is an entry and credit an exit.
enum class LedgerSide { Debit, Credit };

inline LedgerSide opposite(LedgerSide side) {
    return side == LedgerSide::Debit ? LedgerSide::Credit : LedgerSide::Debit;
}

/// "B" (borç) or "A" (alacak), as rules and formulas store a side.
inline QString letterOf(LedgerSide side) { return side == LedgerSide::Debit ? "B" : "A"; }

/// Nothing for any other text.
inline std::optional<LedgerSide> sideOfLetter(const QString& letter) {
    if (letter == "B")
        return LedgerSide::Debit;
    if (letter == "A")
        return LedgerSide::Credit;
    return {};
}

} // namespace kavrel
