#include "stock/tests/stock_test.h"

#include "platform/ui/controls/pages.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using PointsPromotions = StockScreens;

TEST_F(PointsPromotions, TheWizardSkipsThePagesOfTheOtherTypeAndTheRuleKeepsItsDaysAndBranches) {
    for (const auto& [id, number] : {std::pair{1, "MERKEZ"}, {2, "ŞUBE"}})
        insert("SUBE", {{"SUBEID", id}, {"SUBENO", number}, {"SUBEADI", number}});
    auto rules = openCard("frmPuanPromosyonTanim", 131);
    rules.add();
    const auto page = [&] { return dynamic_cast<TupPageControl&>(rules.control("pcAyrinti")).ActivePage()->Name; };
    EXPECT_EQ(page(), "tsMain");
    rules.click("btnIleri");
    EXPECT_EQ(page(), "tsMain") << "Without a type the wizard stays.";

    rules.enter({{"PROMOSYONCODE", "P-1"}, {"PROMOSYONTYPE", "Puan"}, {"PROMOSYONDESC", "Yaz puanı"}});
    QStringList visited{page()};
    for (int i = 0; i < 8 && rules.control("btnIleri").Enabled(); ++i) {
        rules.click("btnIleri");
        visited << page();
        if (page() == "tsGenel") {
            rules.click("cbGun6").click("cbGun7");
            rules.screenshot("points_rule");
        }
    }
    EXPECT_FALSE(visited.contains("tsPromosyon"));
    EXPECT_FALSE(visited.contains("tsTarget"));
    EXPECT_TRUE(visited.contains("tsPuan"));

    rules.save();
    EXPECT_THAT(rows("SELECT PROMOSYONCODE, PROMOSYONTYPE, CAMPDAYS, DISCORQTY, OTHERPROMONOTUSE FROM PUANPROMOSYON"),
                ElementsAre("P-1|2|1;1;1;1;1;0;0|1|1"));

    // A promotion rule shows its promotion page and leaves the points page out; the amount discount has no count.
    rules.change().enter({{"PROMOSYONTYPE", "Promosyon"}});
    visited = {page()};
    for (int i = 0; i < 8 && rules.control("btnIleri").Enabled(); ++i) {
        rules.click("btnIleri");
        visited << page();
        if (page() == "tsPromosyon") {
            rules.enter({{"DISCORQTY", "Tutarlı İskonto"}});
            EXPECT_EQ(rules["DISCORQTY"].AsInteger(), 2);
            EXPECT_FALSE(rules.control("edtAPPPRODUCTQTY").Enabled());
        }
        if (page() == "tsSube")
            rules.clickCell("grdSube", 1, "SEC");
    }
    EXPECT_TRUE(visited.contains("tsPromosyon"));
    EXPECT_FALSE(visited.contains("tsPuan"));
    rules.save();
    EXPECT_THAT(rows("SELECT ROOT, SUBEID FROM SUBECARDS"), ElementsAre("131|2"));
}

} // namespace
} // namespace kavrel
