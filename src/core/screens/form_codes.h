#pragma once

/// The form codes that the core services know. A form's code is the tag of its menu entry and of the form itself.
namespace kavrel::formcode {

inline constexpr int SalesInvoice = 101;
inline constexpr int SalesReturn = 104;
inline constexpr int PurchaseInvoice = 201;
inline constexpr int PurchaseReturn = 204;
inline constexpr int StockCard = 301;
inline constexpr int DepotCard = 311;
inline constexpr int StockGrades = 320;
inline constexpr int FastStockEntry = 355;
inline constexpr int AccountCard = 401;
inline constexpr int BankCard = 601;
inline constexpr int CashCard = 701;
inline constexpr int IncomeExpenseCard = 801;
inline constexpr int GeneralSlip = 852;
inline constexpr int WorkerCard = 880;
inline constexpr int ChartOfAccounts = 902;
inline constexpr int FixtureCard = 941;
inline constexpr int FirstUserForm = 1800; ///< plus the number of the user-defined form
inline constexpr int WorkstationCard = 8102;
inline constexpr int RecordHistory = 900018;

} // namespace kavrel::formcode
