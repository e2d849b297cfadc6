#pragma once

#include "platform/sql/value.h"

namespace kavrel {

/// What another screen may ask of the money slips: a new slip of a kind, with its header and one line filled in.
struct MoneySlipRequest {
    int kind = 0;
    int accountId = 0; ///< for the header or the line whose card is an account
    int cashBoxId = 0; ///< for the one whose card is a cash box
    QString description;
    Value total; ///< of the line
};

/// Opens a new money slip of the kind for the user to complete and save. Its line is posted when it names its card;
/// without a cash box or bank it waits for the user to name one.
void startMoneySlip(const MoneySlipRequest& request);

} // namespace kavrel
