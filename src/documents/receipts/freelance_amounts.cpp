#include "documents/receipts/freelance_amounts.h"

#include "core/numbers/rounding.h"

namespace kavrel::freelance {

Amounts amountsOf(double fee, double stoppageRate, double vatRate) {
    Amounts amounts;
    // Each amount at the kuruş, as the voucher keeps it, so that what is paid is what the others leave to the kuruş.
    amounts.tribute = MyRound(fee * stoppageRate / 100, RoundToKurus);
    amounts.net = MyRound(fee - amounts.tribute, RoundToKurus);
    amounts.vat = MyRound(fee * vatRate / 100, RoundToKurus);
    amounts.payable = MyRound(amounts.net + amounts.vat, RoundToKurus);
    return amounts;
}

} // namespace kavrel::freelance
