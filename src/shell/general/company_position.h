#pragma once

#include <QString>
#include <vector>

namespace kavrel {

/// What one source (the accounts, the cash boxes, the banks, the papers in hand and those given) holds in one
/// currency, in that currency and in the local one.
struct PositionAmounts {
    QString currency;
    double debit = 0, credit = 0, localDebit = 0, localCredit = 0;
};

/// The company's final position in one currency. The local balance is kept as its size, with the side in its
/// letter; the balance in the currency keeps its sign.
struct PositionRow {
    QString currency;
    double debit = 0, credit = 0, balance = 0, localDebit = 0, localCredit = 0, localBalance = 0;
    QString letter;
};

/// Adds the sources, in their order, a row a currency in the order the currencies first come. The side of each row
/// follows from its sums, so a source that does not touch a currency leaves it as it was.
std::vector<PositionRow> finalPosition(const std::vector<std::vector<PositionAmounts>>& sources,
                                       const QString& debitLetter, const QString& creditLetter);

} // namespace kavrel
