#include "finance/banks/credit_plan.h"

#include "core/numbers/rounding.h"

#include <cmath>

namespace kavrel {
namespace {

constexpr int DaysOfMonth = 30;

double kurus(double amount) { return RoundTo(amount, -2); }

} // namespace

double periodicRate(const CreditTerms& terms) { return terms.ratePer30Days * (terms.periodDays / DaysOfMonth); }

double annuity(int count, double principal, double ratePercent, double kkdf, double bsmv) {
    const double rate = ((kkdf + bsmv) / 100 + 1) * ratePercent / 100;
    if (count <= 0 || rate == 0)
        return 0;
    const double growth = std::pow(1 + rate, count);
    return kurus(principal * rate * growth / (growth - 1));
}

std::vector<CreditInstalment> creditPlan(const CreditTerms& terms) {
    const double rate = periodicRate(terms);
    std::vector<CreditInstalment> plan;
    if (rate == 0)
        return plan;
    double amount = annuity(terms.instalments, terms.principal, rate, terms.kkdf, terms.bsmv);
    double remaining = terms.principal;
    QDate due = terms.drawn;
    for (int number = 1; number <= terms.instalments; ++number) {
        CreditInstalment& instalment = plan.emplace_back();
        due = due.addDays(terms.periodDays);
        instalment.number = number;
        instalment.due = due;
        instalment.interest = kurus(kurus(remaining * (1 + rate / 100)) - remaining);
        instalment.kkdf = terms.kkdf * instalment.interest / 100;
        instalment.bsmv = terms.bsmv * instalment.interest / 100;
        // The principal goes down by what is left of the instalment after the interest and its taxes.
        remaining = kurus(remaining - (amount - (instalment.interest + instalment.kkdf + instalment.bsmv)));
        if (number == terms.instalments) {
            amount = kurus(amount + remaining);
            remaining = 0;
        }
        instalment.amount = amount;
        instalment.remaining = remaining;
    }
    return plan;
}

} // namespace kavrel
