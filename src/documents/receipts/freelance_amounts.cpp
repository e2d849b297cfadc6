#include "documents/receipts/freelance_amounts.h"

#include "core/numbers/rounding.h"

namespace kavrel::freelance {

Amounts amountsOf(double fee, double stoppageRate, double vatRate) {
    Amounts amounts;
    amounts.tribute = fee * stoppageRate / 100;
    amounts.net = fee - amounts.tribute;
    amounts.vat = fee * vatRate / 100;
    amounts.payable = MyRound(amounts.net + amounts.vat, RoundToKurus);
    return amounts;
}

} // namespace kavrel::freelance
