// Products under warranty and the fault records they came with.
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class Warranties : public CompanyTest {
protected:
    Warranties() {
        insertPencilInItsWarehouse();
        insert("ACT", {{"ACTID", 40000}, {"ACTNO", "320.001"}, {"ACTNAME", "Tedarik A.Ş."}});
        insert("ACT", {{"ACTID", 71}, {"ACTNO", "120.071"}, {"ACTNAME", "Deniz Gıda"}});
        insert("DORVSERVICE", {{"DORVSERVICEID", 9},
                               {"DORVSERVICENO", "A-2026-000000000000000009"},
                               {"ACTID", 71},
                               {"DESCRIPTION4", "eski"}});
        insert("STOCKSERIES", {{"STOCKID", 1}, {"SERIESNO", "SN-1"}, {"STATUS", 2}});
    }
};

TEST_F(Warranties, FollowTheirSerialAndFaultAndTellTheFaultWhereTheProductWent) {
    CardDriver warranties = openCard("frmGarantiTakip", 7526);
    warranties.add();
    EXPECT_EQ(warranties["STATE"].AsInteger(), 1);
    warranties.enter({{"DORVSERVICENO", "A-2026-000000000000000009"},
                      {"SERIESNO", "SN-1"},
                      {"ACTNO", "320.001"},
                      {"TRANSDATE", shownThisYear(3, 5)}});
    EXPECT_EQ(warranties["ACTIDSELLER"].AsInteger(), 71);
    EXPECT_EQ(warranties["STOCKID"].AsInteger(), 1);
    warranties.enter({{"SERIESNO", ""}});
    EXPECT_EQ(warranties["STOCKID"].AsInteger(), 1);
    warranties.save();
    warranties.screenshot("warranty_tracking");
    EXPECT_THAT(rows("SELECT ACTID, ACTIDSELLER, STOCKID FROM DORVGUARANT"), ElementsAre("40000|71|1"));
    EXPECT_THAT(rows("SELECT DESCRIPTION4 FROM DORVSERVICE"),
                ElementsAre(shownThisYear(3, 5) + "-Tedarik A.Ş.|-Kurşun kalem"));

    db().execute("UPDATE DORVGUARANT SET STATE = 2");
    warranties = openCard("frmGarantiTakip", 7526);
    expectMessage("Durumu uygun değil");
    warranties.remove();
    EXPECT_EQ(count("DORVGUARANT"), 1);
}

} // namespace
} // namespace kavrel
