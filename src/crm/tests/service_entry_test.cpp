// A service visit completed with its trainings, reports and tasks, beside the customer's agreement.
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class ServiceEntries : public CompanyTest {};

TEST_F(ServiceEntries, PutTheTimesOnTheServiceDateAndKeepWhatWasDone) {
    insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}});
    insert("DORVSERVICE", {{"DORVSERVICEID", 8},
                           {"ACTID", 70},
                           {"TRANSDATE", thisYear(3, 4)},
                           {"ROOT", 7529},
                           {"STARTTIME", QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
                           {"FINISHTIME", QDateTime(QDate(2026, 1, 1), QTime(11, 30))}});
    CardDriver entries = openCard("frmDorvServisNew", 7514);
    entries.goTo("DORVSERVICEID", 8).change();
    EXPECT_EQ(entries["REALTIMETOTAL"].AsInteger(), 0);
    EXPECT_EQ(entries["REMTIMETOTAL"].AsInteger(), 0);
    EXPECT_TRUE(entries["AGREEMENTTYPE"].IsNull());
    entries.addRow("grdTrainings", {{"MODUL", "Fatura"}, {"DURATION", "45"}})
        .addRow("grdReports", {{"DESCRIPTION", "Mizan"}, {"FILENAME", "mizan.fr3"}})
        .addRow("grdReports", {{"DESCRIPTION", "Mizan"}, {"FILENAME", "mizan2.fr3"}})
        .addRow("grdCustomerTasks", {{"DESCRIPTION", "Yedek alınacak"}, {"TASKSTATUS", "Bekliyor"}})
        .save();
    entries.screenshot("service_entry");
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(16), STARTTIME, 120), CONVERT(VARCHAR(16), FINISHTIME, 120), "
                     "DORVSERVICENO FROM DORVSERVICE"),
                ElementsAre(thisYear(3, 4).toString("yyyy-MM-dd") + " 10:00|" + thisYear(3, 4).toString("yyyy-MM-dd") +
                            " 11:30|8"));
    EXPECT_THAT(rows("SELECT DORVSERVICEID, ITEMNO, FILENAME FROM DORVSERREPORT ORDER BY ITEMNO"),
                ElementsAre("8|1|mizan.fr3", "8|2|mizan2.fr3"));
    EXPECT_EQ(count("DORVSERTRAING", "DORVSERVICEID = 8 AND DURATION = 45"), 1);
    EXPECT_EQ(count("DORVSERCUSTTASK", "DORVSERVICEID = 8 AND TASKSTATUS = 1"), 1);
}

} // namespace
} // namespace kavrel
