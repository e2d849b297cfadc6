#pragma once

#include "platform/sql/value.h"

/// A small stationer's. Its ids all differ, so that a statement which takes one for another finds nothing.
namespace kavrel::firm {

// Warehouses: MERKEZ and SUBE.
inline constexpr int MainDepot = 31, BranchDepot = 32;

// Stocks, with their opening quantity in MERKEZ, sales and purchase price, and VAT.
inline constexpr int Pen = 41;                              ///< KALEM: 100 ADET at 10 / 6, 20 %; a KUTU holds 10
inline constexpr int Notebook = 42;                         ///< DEFTER: 50 ADET at 25 / 15, 10 %
inline constexpr int Paper = 43;                            ///< KAGIT: 200 KG at 40 / 30, 20 %
inline constexpr int SalesPrices = 51, PurchasePrices = 52; ///< price types, VAT excluded

// Cards, with their number, which is also that of their ledger account.
inline constexpr int Customer = 61;      ///< 120.001
inline constexpr int OtherCustomer = 62; ///< 120.002
inline constexpr int Supplier = 63;      ///< 320.001
inline constexpr int CashBox = 71;       ///< 100.001
inline constexpr int OtherCashBox = 72;  ///< 100.002
inline constexpr int Bank = 81;          ///< 102.001
inline constexpr int PosBank = 82;       ///< 108.001
inline constexpr int Rent = 91;          ///< 770.001, an expense at 20 %
inline constexpr int Service = 92;       ///< 602.001, an income at 20 %
inline constexpr int Worker = 95;        ///< 335.001

/// 101.002, the bank's account of the papers that the firm sends it to collect into 102.001; only where a test asks
/// for it (`addCollectionAccount`).
inline constexpr int CollectionAccount = 83;

/// Of every rate column, from the first day of the period.
inline constexpr double UsdRate = 40;

/// The default document type of a kind. It names MERKEZ, and accounts for withheld VAT on purchases (360.001),
/// stoppage (360.002) and shipping (602.002).
constexpr int typeOf(int root) { return 10'000 + root; }

/// The id of a ledger account: stocks post to 600.001, 153.001 and 610.001, VAT to 391.020, 191.010 and their like.
/// 611.001 is there for discounts, but not assigned.
int account(const QString& number);

using Row = std::vector<std::pair<QString, Value>>;
/// Inserts rows that name the same columns, into the session's company and period where the table has those; rows of
/// a document's header or lines are seeded as stored documents.
void insertAll(const QString& table, const std::vector<Row>& rows);

/// Writes all of it into the session's company and period, which have their standard definitions.
void seed();

/// Gives the bank of 102.001 its account of papers in collection, 101.002 "Tahsildeki Çekler".
void addCollectionAccount();

} // namespace kavrel::firm
