#pragma once

#include "tests/support/schema/installed_database.h"

/// A fictional wholesaler of office supplies, with its users, its cards and the documents of the last three months.
namespace kavrel::sample {

inline constexpr auto CompanyCode = "ORNEK";
/// The accountant, who may do everything. ADMIN and the salesman MEHMET have the same password.
inline constexpr auto UserCode = "AYSE";
inline constexpr auto Password = "ornek";

inline constexpr auto CashBox = "K-01", Bank = "B-01";
/// The customers' cheques are kept in a portfolio of their own, under 101.
inline constexpr auto ChequePortfolio = "K-CEK";
/// The ledger account of all customers, and the group code that gives a stock its ledger accounts.
inline constexpr auto CustomersAccount = "120.01", GoodsGroup = "TİCARİ MAL", CapitalAccount = "500.01";

/// Writes it into an installed database without a company. It types the documents into their forms, so it needs a
/// QApplication, and leaves the program disconnected. Raises when a form refuses or the books disagree.
void createCompanyIn(const sql::Address& database);

/// A fresh copy, on the server of the tests.
class Database : public InstalledDatabase {
public:
    Database();
};

} // namespace kavrel::sample
