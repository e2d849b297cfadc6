#include "posting/accounts/account_total.h"

#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using AccountTotal = CompanyTest;

TEST_F(AccountTotal, TakesSubAccountsAndBothDays) {
    for (const auto& [id, number] : {std::pair{9001, "X60"}, {9002, "X60.01"}, {9003, "X61"}})
        insert("ACC", {{"ACCID", id}, {"ACCNO", number}});
    for (const int day : {1, 2, 3}) {
        insert("ACCRECEIPT", {{"RECEIPTID", day}, {"STATUS", 2}, {"TRANSDATE", QDateTime({2026, 3, day}, {14, 0})}});
        insert("ACCRECEIPTITEM", {{"RECEIPTID", day}, {"ITEMNO", 1}, {"ACCID", 9002}, {"CREDIT", 100 * day}});
        insert("ACCRECEIPTITEM", {{"RECEIPTID", day}, {"ITEMNO", 2}, {"ACCID", 9003}, {"DEBIT", 100 * day}});
    }
    EXPECT_EQ(GetAccountTotal(9001, {2026, 3, 1}, {2026, 3, 2}), 300);
    EXPECT_EQ(GetAccountTotal(9001, {2026, 4, 1}, {2026, 4, 2}), 0);
}

} // namespace
} // namespace kavrel
