#pragma once

#include <map>
#include <vector>

/// What a bank's expense receipt pays of the guarantee letters whose commissions are its lines.
namespace kavrel {

class Record;

/// By letter (a line's GLBALERTID), what the lines pay of it (their TOTAL) less what the stored lines paid: the amount
/// by which the letter's PAYMENTTOTAL changes. A letter whose amount stays is left out.
std::map<int, double> guaranteePaymentChanges(const std::vector<Record>& stored, const std::vector<Record>& lines);

/// Adds each change to its letter's PAYMENTTOTAL.
void payGuarantees(const std::map<int, double>& changes);

} // namespace kavrel
