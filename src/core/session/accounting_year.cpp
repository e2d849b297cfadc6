#include "core/session/accounting_year.h"

#include "core/session/session.h"

namespace kavrel {

AccountingYear accountingYearOf(const QDate& day) {
    const QDate start = session().glbPeriodStart.date(), finish = session().glbPeriodFinish.date();
    if (!start.isValid() || !finish.isValid() || finish < start)
        return {QDate(day.year(), 1, 1), QDate(day.year(), 12, 31)};
    if (day >= start && day <= finish)
        return {start, finish};
    QDate first = start.addYears(day.year() - start.year());
    if (first > day)
        first = first.addYears(-1);
    return {first, first.addYears(1).addDays(-1)};
}

} // namespace kavrel
