#pragma once

/// The rows that a current account keeps in step in other tables. `account` is its row of ACT.

#include <QString>

namespace kavrel {

class DataSet;

/// `ACTTYPE`
enum AccountType { CustomerAccount = 500, SupplierAccount = 501, CustomerAndSupplierAccount = 502 };

/// Finds the account's address among its stored `addresses`, or adds it as "Fatura Adresi", and answers its id.
int storeInvoiceAddress(DataSet& account, DataSet& addresses);

/// Replaces the account's reconciliation movements by one, without an amount, for each such event.
void storeReconciliations(const DataSet& account, const DataSet& events);

/// Whether a ledger account is to be opened under the account's number.
bool lacksLedgerAccount(const DataSet& account);

/// Offers to give the ledger account of the same number the account's title. True when it was renamed.
bool offerLedgerAccountName(const DataSet& account);

/// Removes the ledger account of a card that is being deleted, unless something else needs it. True when it went.
bool removeOwnLedgerAccount(const DataSet& account);

} // namespace kavrel
