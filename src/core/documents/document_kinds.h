#pragma once

#include <algorithm>
#include <initializer_list>

/// The kinds of document (`ROOT`) that have rules of their own.
namespace kavrel::kind {

enum : int {
    SalesInvoice = 101,
    SalesDispatch = 102,
    SalesOrder = 103,
    SalesReturn = 104,
    SalesOffer = 111,
    InstalmentSale = 112,
    SalesReturnDispatch = 120,
    PurchaseInvoice = 201,
    PurchaseDispatch = 202,
    PurchaseOrder = 203,
    PurchaseReturn = 204,
    PurchaseOffer = 213,
    ProducerReceipt = 219,
    PurchaseReturnDispatch = 220,
    StockEntry = 302,
    StockExit = 303,
    StockTransfer = 304,
    Production = 306,
    MaterialRequest = 315,
    PurchaseRequest = 322,
    AccountCashPayment = 403,
    AccountBankPayment = 404,
    AccountCashReceipt = 406,
    AccountBankReceipt = 407,
    AccountTransfer = 408,
    DebitNote = 414,
    IncomingTransfer = 602,
    OutgoingTransfer = 603,
    BankTransfer = 604,
    CardCollection = 605,
    CardPayment = 606,
    BankExpense = 611,
    BankIncome = 613,
    BankInstruction = 615,
    CashPayment = 703,
    CashExpense = 705,
    CashWithdrawal = 708,
    CashIncome = 709,
    CashTransfer = 710,
    Income = 802,
    Expense = 803,
    ExpenseReturn = 804,
    IncomeReturn = 806,
    GeneralSlip = 852,
    CashWages = 882,
    WageAccrual = 883,
    Voucher = 901,
    Depreciation = 942,
    RegisterDay = 7040,
};

inline bool among(int root, std::initializer_list<int> kinds) { return std::ranges::count(kinds, root) > 0; }

inline bool isInvoice(int root) { return among(root, {SalesInvoice, SalesReturn, PurchaseInvoice, PurchaseReturn}); }
inline bool isStockSlip(int root) { return among(root, {StockEntry, StockExit}); }
inline bool isIncomeOrExpenseSlip(int root) { return among(root, {Income, Expense, ExpenseReturn, IncomeReturn}); }
/// Between two cards of one ledger.
inline bool isTransfer(int root) { return among(root, {AccountTransfer, BankTransfer, CashTransfer}); }

} // namespace kavrel::kind
