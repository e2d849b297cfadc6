#pragma once

#include <QString>

namespace kavrel::pos {

struct RegisterDay;

/// The cash and card payments of the day's paid receipts, grouped as they are posted; parameters company, branch,
/// register and day.
QString cashPaymentsQuery();
QString cardPaymentsQuery();

/// Writes what the day's receipts make without a document, all with ROOT 7040 and ROOTID the day's summary: the
/// retail sales' current-account debits and stock exits, then the cash and the card payments of paid receipts.
void writeDirectMovements(const RegisterDay& day);

} // namespace kavrel::pos
