// The colour schemes that a user gives a grid from its menu.
#include "core/screens/form_codes.h"
#include "custom/grids/grid_styles.h"
#include "platform/os/files.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"
#include "tests/support/cards/card_driver.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

TEST(GridStyles, TravelThroughTheirFileAndBack) {
    std::vector<GridStyle> styles = startingUserStyles();
    const std::vector<GridStyle> read = gridStylesFrom(gridStylesText(styles));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].caption, "Alternative");
    EXPECT_EQ(read[1].oddRows, styles[1].oddRows);
    EXPECT_TRUE(gridStylesFrom("").empty());
}

class GridStyleWindow : public CompanyTest {};

TEST_F(GridStyleWindow, PaintsTheGridInTheChosenSchemeUntilNoneIsChosen) {
    insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNO", "D1"}, {"DEPOTNAME", "Merkez"}, {"STATUS", 2}});
    insert("DEPOT", {{"DEPOTID", 2}, {"DEPOTNO", "D2"}, {"DEPOTNAME", "Şube"}, {"STATUS", 2}});
    CardDriver depots = openCard("frmDepo", formcode::DepotCard);
    GridView& list = depots.form().get<GridView>("dbgSorgulaTv");
    const auto oddRow = [&list] { return list.cell(1, *list.findColumn("DEPOTNO")).background; };
    const QColor plain = oddRow();
    QTemporaryDir folder;
    const QString file = folder.filePath("sitiller.ini");
    whenShown("TfrmGridStyleChange", [&](Screen shown) {
        CardDriver window(shown);
        EXPECT_EQ(gridStyleOf(list), "Sitil 1");
        window.clickCell("grdTanimli", 5, "CAPTION");
        EXPECT_EQ(gridStyleOf(list), "Brick");
        EXPECT_EQ(oddRow(), QColor("#f3ddd3"));
        window.screenshot("grid_style");
        window.focus("rgSecim").press("Right");
        EXPECT_EQ(gridStyleOf(list), "Classic");
        answerFile(file);
        window.click("btnSakla");
        window.focus("rgSecim").press("Left Left");
        EXPECT_EQ(gridStyleOf(list), "");
        EXPECT_EQ(oddRow(), plain);
        window.click("btnKapat");
    });
    depots.chooseFromMenu("dbgSorgula", "Liste Görünüm Değiştir");
    EXPECT_THAT(gridStylesFrom(readTextFile(file)).size(), 2u);
}

} // namespace
} // namespace kavrel
