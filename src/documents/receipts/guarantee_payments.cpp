#include "documents/receipts/guarantee_payments.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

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

namespace {

/// A bank's expense receipt pays its letters what its lines pay now, less what its stored lines paid.
void payGuaranteesOfReceipt(const WrittenDocument& written, const DocumentInSave& document) {
    const std::vector<Record> stored =
        document.storedLines ? Record::allOf(*document.storedLines) : std::vector<Record>{};
    payGuarantees(guaranteePaymentChanges(stored, Record::allOf(written.lines)));
}

/// The letters' commission bookkeeping of a receipt that goes: it takes back what its stored lines paid. A change pays
/// the difference once it is posted.
void SetPaymentTotal(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Delete)
        payGuarantees(guaranteePaymentChanges(Record::allOf(stored.lines), {}));
}

const KindRulesRegistration guaranteesPaid{
    {.kinds = {kind::BankExpense}, .withdraw = SetPaymentTotal, .afterPosting = payGuaranteesOfReceipt}};

} // namespace

} // namespace kavrel
