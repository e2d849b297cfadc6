#pragma once

#include <optional>

#include "platform/data/dataset.h"

namespace kavrel {

/// What a foreign-currency paper stood at in the books before a movement slip moved it.
struct BookedValue {
    double amount = 0; ///< in the system currency
    double rate = 0;   ///< the rate at which it was booked
};

/// The current line of a movement slip of kind `root` (header `header`, movement kind in its TRANSTYPE) moves a paper
/// at another rate than the one it was booked at: the value and rate it was booked at. Nothing when the paper is in
/// the system currency or the rates are the same. The portfolio's side of the movement leaves at this value, in the
/// voucher as in the cash box or bank that held the paper; the rest is the exchange difference.
std::optional<BookedValue> bookedValueOf(const DataSet& header, const DataSet& line, int root);

/// Whether exchange differences of papers are posted (the YESNO_CEKKAMBIYO switch).
bool postsChequeExchangeDifferences();

} // namespace kavrel
