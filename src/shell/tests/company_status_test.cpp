#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class CompanyStatus : public CompanyTest {};

/// The payments of a credit-card account fill its debts in the order they fall due; the list shows what is still to
/// come in and go out, in the local currency and in the chosen one.
TEST_F(CompanyStatus, ListsTheOpenBalancesAndWhatIsPaidOfCardDebts) {
    const QDate today = ServerDate();
    insert("BANK", {{"BANKID", 5}, {"BANKNO", "K1"}, {"BANKNAME", "Kart"}, {"BANKTYPE", 602}, {"BILLTYPE", 1410}});
    // The last debt is a day later, with the same line number as the one before.
    for (const auto& [item, debit, credit, due] : {std::tuple(1, 150, 0, 0), {2, 0, 100, 10}, {2, 0, 100, 20}})
        insert("BANKTRANS", {{"BANKID", 5},
                             {"TRANSDATE", today.addDays(due / 20)},
                             {"ITEMNO", item},
                             {"DEBIT", debit},
                             {"CREDIT", credit},
                             {"DUEDATE", today.addDays(due)},
                             {"PAYMENTTOTAL", 7}});
    insert("ACT", {{"ACTID", 9}, {"ACTNO", "120.9"}, {"ACTNAME", "Vadeli Müşteri"}});
    insert("ACTTRANS", {{"ACTID", 9},
                        {"TRANSDATE", today},
                        {"ITEMNO", 1},
                        {"ROOT", 415},
                        {"DUEDATE", today},
                        {"CURRCODE", "TL"},
                        {"CURRDEBIT", 200},
                        {"DEBIT", 200}});

    ExecuteForm(nullptr, "frmGenelDurum2", 854);
    Screen status = *dispatcher().lastOpened.get();
    whenShown("TfrmSirketSecim", [](Screen picker) { picker.close(); });
    status.click("btnHazirla").screenshot("company_status_2");
    EXPECT_THAT(
        rows("SELECT CAST(ITEMNO AS VARCHAR) + ' ' + CAST(PAYMENTTOTAL AS VARCHAR) FROM BANKTRANS ORDER BY TRANSDATE, "
             "ITEMNO"),
        ElementsAre("1 0.00", "2 100.00", "2 50.00"));
    EXPECT_THAT(status.rows("dbgSorgula", {"GRUP", "ACTNO", "BAKIYE", "TOTAL", "CURRTOTAL"}),
                testing::Contains("01-TAHSILATLAR|120.9|200,00|200,00|200,00"));
}

} // namespace
} // namespace kavrel
