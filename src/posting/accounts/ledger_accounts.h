#pragma once

#include "core/documents/root_record.h"
#include "platform/sql/connection.h"

#include <map>
#include <vector>

/// The general-ledger account that a card posts to; 0 when it has none.
namespace kavrel {

/// The accounts of a stock: `TRANSTYPE` of STOCKCARDACC.
enum StockAccountKind {
    StockPurchase = 3700,
    StockSales = 3701,
    StockPurchaseReturn = 3702,
    StockSalesReturn = 3703,
    StockExportSales = 3704,
    StockExportReturn = 3705,
    StockToProduction = 3706,
    StockProductionCost = 3707,
    StockPurchasePriceDifference = 3708,
    StockSalesPriceDifference = 3709,
    StockSalesDiscount = 3710,
    StockPurchaseDiscount = 3711,
};

/// The accounts of a VAT rate: `TRANSTYPE` of ACCVAT.
enum VatAccountKind {
    VatOnPurchase = 5500,
    VatOnSales = 5501,
    VatOnPurchaseReturn = 5502,
    VatOnSalesReturn = 5503,
    VatOnExportPurchase = 5504,
    VatOnExpense = 5505,
    VatOnExportSales = 5506,
    VatOnIncome = 5507,
    VatOnFreelancePurchase = 5508,
    VatOnExpenseReturn = 5509,
    VatOnIncomeReturn = 5510,
    VatOnFreelanceSales = 5511,
    VatOnStockEntry = 5512,
    VatOnStockExit = 5513,
};

/// The card's own account in that column, else that of its group code for the document's kind and type.
int GetAccID(const QString& ACCIDFieldNAme, const QString& TableName, int ID, const TRootRecord& ROOT);
/// What `GetAccID` reads first, the card's own account, for `readAhead`.
sql::Connection::Batch cardAccountQuestion(const QString& ACCIDFieldNAme, const QString& TableName, int ID);

/// From a table with an account for each kind: "STOCKCARDACC" by "STOCKID", "ACCVAT" by "RATE" or "ACCCOSTCENTER" by
/// "ACCCOSTCENTERID". `TransType` 0 takes any kind. A stock without one takes `AccIdField` of its group code.
int GetAccIdTransType(const QString& TableName, const QString& WhereField, int CARDID, int TransType,
                      const TRootRecord& ROOT, const QString& AccIdField = "ACCID");

/// `GetAccIdTransType` for many cards at once, in one statement: each card's account by its id.
std::map<int, int> GetAccIdsTransType(const QString& TableName, const QString& WhereField,
                                      const std::vector<int>& CARDIDs, int TransType, const TRootRecord& ROOT,
                                      const QString& AccIdField = "ACCID");
/// What `GetAccIdsTransType` reads, for `readAhead`.
sql::Connection::Batch cardAccountsQuestion(const QString& TableName, const QString& WhereField,
                                            const std::vector<int>& CARDIDs, int TransType, const TRootRecord& ROOT,
                                            const QString& AccIdField = "ACCID");
/// The answer of `GetAccIdsTransType` to the question that `cardAccountsQuestion` gave.
std::map<int, int> cardAccountsOf(const sql::Connection::Batch& question);

} // namespace kavrel
