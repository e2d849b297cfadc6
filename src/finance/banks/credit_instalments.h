#pragma once

#include "finance/banks/credit_plan.h"

/// The instalments of a credit account as rows of BANKCREDITPER, and the transfer that pays one. `account` is the
/// account's row of VE_BANK.
namespace kavrel {

class DataSet;
class TupMemoryData;

/// `BANKCREDITPER.STATUS`
enum InstalmentState { InstalmentOpen = 2, InstalmentClosed = 3 };

/// The terms that the account's card holds.
CreditTerms creditTermsOf(const DataSet& account);

/// Replaces the instalments by the plan of `terms`, all of them open.
void fillCreditPlan(TupMemoryData& instalments, const DataSet& account, const CreditTerms& terms);

bool hasClosedInstalment(const DataSet& instalments);
/// Whether the current instalment is there and still open.
bool currentInstalmentIsOpen(const DataSet& instalments);

/// Fills a new transfer, its header and its lines, that pays the current instalment into the credit account from
/// the account that it hangs under, on the instalment's due date.
void fillInstalmentTransfer(DataSet& header, DataSet& lines, const DataSet& account, const DataSet& instalments);

/// Marks the instalment `itemNo` as paid by the transfer `receiptId`; nothing when it is no longer among the rows.
void closeInstalment(DataSet& instalments, int itemNo, int receiptId);

} // namespace kavrel
