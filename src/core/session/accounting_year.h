#pragma once

#include <QDate>

namespace kavrel {

struct AccountingYear {
    QDate first, last;
};

/// The accounting year that holds the day: the current period's own first and last day when the day lies in it,
/// which need not be 1 January and 31 December; otherwise the year of the same bounds, a whole number of years away.
/// The calendar year when no period is open.
AccountingYear accountingYearOf(const QDate& day);

} // namespace kavrel
