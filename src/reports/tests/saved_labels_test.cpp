// The saved labels of a receipt go back to the print queue, and only those.
#include "core/screens/dispatcher.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class SavedLabels : public CompanyTest {};

TEST_F(SavedLabels, OfAReceiptGoBackToThePrintQueue) {
    insert("SUBE", {{"SUBEID", 1}, {"SUBENO", "01"}, {"SUBEADI", "Merkez"}});
    insert("SUBE", {{"SUBEID", 2}, {"SUBENO", "02"}, {"SUBEADI", "Çarşı"}});
    for (const auto& [branch, receipt] : std::vector<std::pair<int, int>>{{1, 5}, {1, 5}, {2, 5}, {1, 6}})
        insert("LABELPRINTHISTORY", {{"SUBEID", branch}, {"RECEIPTID", receipt}, {"SENDPRINT", 1}});
    insert("LABELPRINTHISTORY", {{"COMPANYID", 99}, {"SUBEID", 1}, {"RECEIPTID", 5}, {"SENDPRINT", 1}});

    ExecuteForm(nullptr, "actfrmKayitliEtiketBasimi", 7017);
    Screen screen(*findForm("TfrmKayitliEtiketBasimi"));
    EXPECT_THAT(screen.rows("grdFisler", {"SUBENO", "SUBEADI", "RECEIPTID"}),
                ElementsAre("01|Merkez|5", "01|Merkez|6", "02|Çarşı|5"));
    screen.screenshot("saved_labels");
    expectMessage("Yazdırıldı");
    screen.click("btnEtiketiYaz");
    EXPECT_THAT(rows("SELECT COMPANYID, SUBEID, RECEIPTID, SENDPRINT FROM LABELPRINTHISTORY ORDER BY ID"),
                ElementsAre("11|1|5|0", "11|1|5|0", "11|2|5|1", "11|1|6|1", "99|1|5|1"));
    screen.close();
}

} // namespace
} // namespace kavrel
