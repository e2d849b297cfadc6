#pragma once

#include <QDate>

namespace kavrel {

class DataSet;

/// The days of credit that the account's payment rule gives a document of that date.
int GetActPaymentDays(int accountId, QDate date);
/// The same by the PAYMENT... fields of the current record. A rule that names a day ("the last Friday of next
/// month") never ends on a non-working day; a plain number of days may.
int CalcPaymentDays(DataSet& rule, QDate date);

/// Saturday, Sunday, or a day on the company's list.
bool IsNonWorkingDay(QDate date);

} // namespace kavrel
