// What an income or expense receipt is refused, and what it takes back when it goes, whoever saves or deletes it.

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "documents/items/item_ports.h"
#include "documents/receipts/itemised_receipts.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"

namespace kavrel {

const char* missingHeaderCard(int receipt, const Record& header) {
    const bool byBank = receipt == kind::BankExpense || receipt == kind::BankIncome;
    const bool inCash = receipt == kind::CashExpense || receipt == kind::CashIncome;
    if (byBank && header["BANKID"].toInt() == 0)
        return "Banka Seçiniz";
    if (inCash && header["CASHID"].toInt() == 0)
        return "Kasa Seçiniz";
    return nullptr;
}

namespace {

/// A cash box's or a bank's receipt moves the money of its header's cash box or bank: without one it is not saved.
const KindRulesRegistration cashAndBankReceipts{
    {.kinds = {kind::BankExpense, kind::BankIncome, kind::CashExpense, kind::CashIncome},
     .check = [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
         if (const char* refusal = missingHeaderCard(draft.kind, draft.header))
             findings.push_back({.text = refusal});
     }}};

constexpr int ExpenseReceipt = 803;

void deleteVehicleRecords(const StoredDocument& stored) {
    if (stored.why != Withdrawal::Delete || !vehicleTracking)
        return;
    TupQuery header("SELECT CPERIODID, RECEIPTID FROM EXPREVRECEIPT WHERE" + CompanyPeriodCond() +
                        " AND RECEIPTID = :ID",
                    stored.id);
    if (!header.IsEmpty())
        vehicleTracking->AracTakipKayitSil(header, stored.kind);
}

const KindRulesRegistration expenseReceipts{{.kinds = {ExpenseReceipt}, .withdraw = deleteVehicleRecords}};

} // namespace
} // namespace kavrel
