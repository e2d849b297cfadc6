// What an expense receipt takes back when it goes, whoever deletes it: the records that its vehicles' log keeps of it.

#include "core/data/conditions.h"
#include "documents/items/item_ports.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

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
