// The header totals of a money slip, whoever writes it: the screen as its lines change, the save of a draft that code
// wrote, which may bring them empty or wrong.
#include "documents/slips/money_slip_totals.h"

#include "core/documents/document_kinds.h"
#include "core/numbers/rounding.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {

bool countsTransferFee(int kind) { return kind == kind::IncomingTransfer || kind == kind::OutgoingTransfer; }

MoneySlipTotals moneySlipTotals(const MoneySlipFigures& slip) {
    MoneySlipTotals totals;
    totals.total = MyRound(slip.linesTotal, RoundToKurus);
    if (countsTransferFee(slip.kind))
        totals.total += slip.fee;
    totals.currencyTotal = slip.rate > 0 ? totals.total / slip.rate : 0;
    return totals;
}

const std::vector<int>& moneySlipKinds() {
    static const std::vector<int> kinds{kind::AccountCashPayment,
                                        kind::AccountBankPayment,
                                        kind::AccountCashReceipt,
                                        kind::AccountBankReceipt,
                                        kind::AccountTransfer,
                                        420,
                                        421,
                                        kind::IncomingTransfer,
                                        kind::OutgoingTransfer,
                                        kind::BankTransfer,
                                        kind::CardCollection,
                                        kind::CardPayment,
                                        kind::BankInstruction,
                                        657,
                                        kind::CashPayment,
                                        704,
                                        707,
                                        kind::CashWithdrawal,
                                        kind::CashTransfer,
                                        kind::CashWages,
                                        kind::WageAccrual,
                                        884};
    return kinds;
}

namespace {

/// The header sums the lines as the screen sums them. A draft without lines leaves its header as it brings it: there
/// is nothing to sum.
void sumTheLines(const DocumentInSave& slip) {
    DataSet& header = slip.header;
    if (slip.lines.IsEmpty() || !header.has("TOTAL") || !slip.lines.has("TOTAL"))
        return;
    const MoneySlipTotals totals =
        moneySlipTotals({.kind = slip.draft.kind,
                         .linesTotal = slip.lines.sum("TOTAL"),
                         .fee = header.has("EXPREVTOTAL") ? header["EXPREVTOTAL"].AsFloat() : 0,
                         .rate = header.has("CURREXC") ? header["CURREXC"].AsFloat() : 0});
    header["TOTAL"] = totals.total;
    if (header.has("CURRTOTAL"))
        header["CURRTOTAL"] = totals.currencyTotal;
}

const KindRulesRegistration moneySlips{{
    .kinds = moneySlipKinds(),
    .complete = sumTheLines,
}};

} // namespace
} // namespace kavrel
