#include "core/session/connection.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class MessageWindow : public CompanyTest {
protected:
    MessageWindow() {
        insert("AUTUSERS", {{"USERID", 31}, {"USERCODE", "FATMA"}, {"USERNAME", "Fatma"}});
        insert("GLBALERTS",
               {{"GLBALERTID", 1}, {"GLBALERTNAME", "Kritik Stok"}, {"ALERTSQL", "SELECT 'KALEM' STOCKNO"}});
        insert("GLBALERTS", {{"GLBALERTID", 2}, {"GLBALERTNAME", "Vadesi Gelenler"}, {"ALERTSQL", "SELECT 1 X"}});
        insert("GLBALERTS", {{"GLBALERTID", 3}, {"GLBALERTNAME", "Okunmuş"}, {"ALERTSQL", "SELECT 1 X"}});
        for (const auto& [alert, user, read] :
             {std::tuple{1, UserId, false}, {2, UserId, false}, {3, UserId, true}, {1, 31, false}})
            insert("GLBALERTUSER", {{"GLBALERTID", alert}, {"USERID", user}, {"READMSJ", read}});
    }
};

TEST_F(MessageWindow, ListsTheUnreadAlertsUnderTheUserAndMarksOnlyTheOpenedOneRead) {
    Screen inbox = open("TfrmIleti");
    EXPECT_THAT(inbox.rows("GrdMessage", {"MESSAGE"}), ElementsAre("[AYŞE YILMAZ]", "Kritik Stok", "Vadesi Gelenler"));
    inbox.screenshot("message_window");
    // The heading line opens nothing.
    inbox.doubleClickCell("GrdMessage", 0, "MESSAGE");
    whenShown("TfrmIletiSonuc", [](Screen result) {
        EXPECT_THAT(result.rows("grdList"), ElementsAre("KALEM"));
        result.screenshot("alert_result");
        result.click("btnCancel");
    });
    inbox.doubleClickCell("GrdMessage", 1, "MESSAGE");
    inbox.close();
    EXPECT_THAT(rows("SELECT GLBALERTID, USERID, READMSJ FROM GLBALERTUSER ORDER BY USERID, GLBALERTID"),
                ElementsAre("1|21|1", "2|21|0", "3|21|1", "1|31|0"));
}

} // namespace
} // namespace kavrel
