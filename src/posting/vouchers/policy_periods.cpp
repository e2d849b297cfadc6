#include "posting/vouchers/policy_periods.h"

#include "core/numbers/rounding.h"

namespace kavrel {

std::vector<PolicyPeriod> policyPeriods(double premium, QDate start, QDate finish, int presentYear) {
    std::vector<PolicyPeriod> periods;
    if (!start.isValid() || !finish.isValid() || finish <= start)
        return periods;
    const double daily = premium / static_cast<double>(start.daysTo(finish));
    double rest = premium;
    for (QDate from = start; from < finish;) {
        const int quarter = (from.month() + 2) / 3;
        const QDate until = std::min(QDate(from.year(), 1, 1).addMonths(3 * quarter), finish);
        const double amount = until == finish ? rest : MyRound(static_cast<double>(from.daysTo(until)) * daily, 2);
        periods.push_back({from.year() > presentYear ? quarter + 4 : quarter, amount});
        rest = SimpleRoundTo(rest - amount);
        from = until;
    }
    return periods;
}

} // namespace kavrel
