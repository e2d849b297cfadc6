#include "documents/receipts/guarantee_payments.h"

#include "core/data/conditions.h"
#include "documents/saving/document_draft.h"
#include "platform/data/database.h"

namespace kavrel {

std::map<int, double> guaranteePaymentChanges(const std::vector<Record>& stored, const std::vector<Record>& lines) {
    std::map<int, double> changes;
    const auto add = [&](const std::vector<Record>& rows, double sign) {
        for (const Record& line : rows)
            if (const int letter = line["GLBALERTID"].toInt(); letter != 0)
                changes[letter] += sign * line["TOTAL"].toDouble();
    };
    add(stored, -1);
    add(lines, 1);
    std::erase_if(changes, [](const auto& change) { return change.second == 0; });
    return changes;
}

void payGuarantees(const std::map<int, double>& changes) {
    for (const auto& [letter, amount] : changes)
        db().execute("UPDATE BANKGUARANTEE SET PAYMENTTOTAL = ISNULL(PAYMENTTOTAL, 0) + :AMOUNT WHERE " +
                         CompanyPeriodCond() + " AND BANKGUARANTEEID = :ID",
                     amount, letter);
}

} // namespace kavrel
