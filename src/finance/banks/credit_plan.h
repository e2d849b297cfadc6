#pragma once

#include <QDate>

#include <vector>

namespace kavrel {

/// What a bank lends, and on what terms. The rate is per 30 days, in per cent.
struct CreditTerms {
    QDate drawn;
    double principal = 0;
    double ratePer30Days = 0;
    int instalments = 0;
    int periodDays = 0;
    double kkdf = 0, bsmv = 0; ///< the two taxes on the interest, in per cent
};

struct CreditInstalment {
    int number = 0;
    QDate due;
    double amount = 0, interest = 0, kkdf = 0, bsmv = 0;
    double remaining = 0; ///< of the principal, once this instalment is paid
};

/// The rate of one period, in per cent: a period counts its whole months only.
double periodicRate(const CreditTerms& terms);

/// The level instalment that repays `principal` in `count` periods at `ratePercent`, whose interest also bears the
/// two taxes. Rounded to the kuruş, ties to even.
double annuity(int count, double principal, double ratePercent, double kkdf = 0, double bsmv = 0);

/// Level instalments; the last one takes up what rounding has left of the principal. Empty when the periodic rate is 0.
std::vector<CreditInstalment> creditPlan(const CreditTerms& terms);

} // namespace kavrel
