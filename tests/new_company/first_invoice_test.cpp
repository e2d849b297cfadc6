#include "admin/users/users.h"
#include "core/session/session.h"
#include "shell/login/login.h"
#include "tests/support/company/company_test.h"
#include "tests/support/invoices/invoice_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

using NewCompanyWorks = CompanyTest;

TEST_F(NewCompanyWorks, WithNothingButAnAccountAndAStockCard) {
    const int year = QDate::currentDate().year();
    setFirstPassword("gizli");
    const PeriodKey period = createCompany({"AK", "Ak Ticaret", {year, 1, 1}, {year, 12, 31}});
    ASSERT_TRUE(logOnAutomatically({.userCode = "ADMIN", .password = "gizli"}));
    loadSession();
    ASSERT_EQ(session().CompanyId, period.companyId);

    insert("ACT", {{"ACTID", 1}, {"ACTNO", "C1"}, {"ACTNAME", "Bora Büro"}, {"CURRCODE", "TL"}, {"STATUS", 2}});
    insert("STOCK", {{"STOCKID", 1},
                     {"STOCKNO", "KALEM"},
                     {"STOCKNAME", "Kalem"},
                     {"STOCKTYPE", 900},
                     {"UNITID", 1},
                     {"CURRCODE", "TL"},
                     {"VATSALES", 20},
                     {"VATPURCHASE", 20},
                     {"FOLLOWSTOCK", true},
                     {"STATUS", 2}});
    buy("C1", {{"KALEM", 10, 5}});
    sell("C1", {{"KALEM", 3, 10}});

    EXPECT_THAT(rows("SELECT TRANSTYPE, TOTAL FROM INVOICE WHERE RECEIPTNO <> '' ORDER BY TRANSTYPE"),
                ElementsAre("101|36.00", "201|60.00"));
    EXPECT_THAT(
        rows(
            "SELECT D.DEPOTNO, SUM(QENTRY - QEXIT) FROM STOCKTRANS T JOIN DEPOT D ON D.DEPOTID = T.DEPOTID GROUP BY D.DEPOTNO"),
        ElementsAre("MERKEZ|7"));
}

} // namespace
} // namespace kavrel
