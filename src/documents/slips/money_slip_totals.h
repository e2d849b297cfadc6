#pragma once

#include <vector>

namespace kavrel {

/// The kinds whose screen is the money slip's: the current-account, bank, cash and wage slips, and the bank's payment
/// orders.
const std::vector<int>& moneySlipKinds();

/// What a money slip's header takes from its lines, as its screen and its save both work it out.
struct MoneySlipFigures {
    int kind = 0;
    double linesTotal = 0; ///< the sum of the lines' TOTAL
    double fee = 0;        ///< EXPREVTOTAL, which only a remittance carries
    double rate = 0;       ///< the header's CURREXC
};

struct MoneySlipTotals {
    double total = 0;         ///< TOTAL
    double currencyTotal = 0; ///< CURRTOTAL

    friend bool operator==(const MoneySlipTotals&, const MoneySlipTotals&) = default;
};

/// Whether the header's fee (EXPREVTOTAL) counts in a slip of the kind: a bank's incoming or outgoing remittance.
bool countsTransferFee(int kind);

/// TOTAL is the lines' sum to the kuruş, and a remittance's fee; CURRTOTAL is TOTAL at the header's rate, 0 without
/// one.
MoneySlipTotals moneySlipTotals(const MoneySlipFigures& slip);

} // namespace kavrel
