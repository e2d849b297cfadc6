#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

/// Reflection moves the balance of an account, or the amounts just entered on it, to a counter account, by the lines
/// of the templates that the accountant keeps.
namespace kavrel {

class DataSet;

/// `YANSOLUSTUR`: when a template line makes lines.
enum class ReflectWhen { CreditBalance = 0, DebitBalance = 1, Always = 2 };

struct ReflectionLine {
    int sourceId = 0, counterId = 0;
    QString sourceNumber;
    ReflectWhen when = ReflectWhen::Always;
    int percent = 100;
    bool fromVoucher = false; ///< the base is what this voucher has on the source account
    int costCentreId = 0;
};

/// The lines of the templates, in their order.
std::vector<ReflectionLine> reflectionLines(const std::vector<int>& templateIds);

/// Debit minus credit of the account's lines in the open vouchers of the period up to the day, the voucher being
/// edited left out; empty when the balance is not of the side asked.
std::optional<double> reflectedBalance(const ReflectionLine& line, const QDate& day, int voucherId);

/// Appends two lines to the voucher for each template line, each posted through the voucher's own rules; a line that
/// they refuse stops the reflection there.
void reflect(DataSet& header, DataSet& lines, const std::vector<ReflectionLine>& templateLines);

} // namespace kavrel
