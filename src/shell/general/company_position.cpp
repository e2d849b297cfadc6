#include "shell/general/company_position.h"

#include "core/numbers/rounding.h"

#include <cmath>

namespace kavrel {

std::vector<PositionRow> finalPosition(const std::vector<std::vector<PositionAmounts>>& sources,
                                       const QString& debitLetter, const QString& creditLetter) {
    std::vector<PositionRow> rows;
    const auto rowOf = [&rows](const QString& currency) -> PositionRow& {
        for (PositionRow& row : rows)
            if (row.currency == currency)
                return row;
        return rows.emplace_back(PositionRow{.currency = currency});
    };
    for (const auto& source : sources)
        for (const PositionAmounts& amounts : source) {
            PositionRow& row = rowOf(amounts.currency);
            row.debit += amounts.debit;
            row.credit += amounts.credit;
            row.localDebit += amounts.localDebit;
            row.localCredit += amounts.localCredit;
        }
    for (PositionRow& row : rows) {
        row.balance = MyRound(row.debit - row.credit, RoundToKurus);
        const double local = MyRound(row.localDebit - row.localCredit, RoundToKurus);
        row.localBalance = std::abs(local);
        row.letter = local > 0 ? debitLetter : local < 0 ? creditLetter : QString();
    }
    return rows;
}

} // namespace kavrel
