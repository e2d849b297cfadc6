#pragma once

#include <QDate>

#include <vector>

namespace kavrel {

struct PolicyPeriod {
    int DONEM = 0; ///< The quarter: 1 to 4 up to the present year, 5 to 8 after it.
    double DONEMTUTAR = 0;
};

/// Spreads the premium of an insurance policy over the quarters from its start up to, but not including, its finish,
/// by their days. The last takes what the cutting to kuruş leaves. Empty for a policy without days.
std::vector<PolicyPeriod> policyPeriods(double premium, QDate start, QDate finish, int presentYear);

} // namespace kavrel
