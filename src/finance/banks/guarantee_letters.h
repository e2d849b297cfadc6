#pragma once

#include <QDate>
#include <vector>

/// The commission of a bank's letter of guarantee, and when it falls due.
namespace kavrel {

struct GuaranteeCommission {
    double beforeTax = 0, tax = 0, total = 0;
};

/// The rate of a period on the amount, with the banking tax on it; never less than the minimum with its tax.
GuaranteeCommission guaranteeCommission(double amount, double periodRate, double taxRate, double minimum);

/// Every 90 days from the issue, moved off a weekend to the Monday, up to the end of the term; each period counts
/// from the day the last one was moved to.
std::vector<QDate> commissionDays(const QDate& issued, const QDate& termEnd);

} // namespace kavrel
