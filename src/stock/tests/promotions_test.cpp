#include "stock/tests/stock_test.h"

#include "platform/ui/controls/pages.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using Promotions = StockScreens;

TEST_F(Promotions, APromotionShowsThePageOfItsKindAndKeepsItsProducts) {
    insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"STATUS", 2}});
    auto promotions = openCard("frmStokPromosyon", 7008);
    promotions.add().enter({{"PROMOTYPE", "P3-Ürüne uygulanacak adet promosyon"}});
    const auto shownPages = [&] {
        QStringList shown;
        auto& pages = dynamic_cast<TupPageControl&>(promotions.control("pcPromosyon"));
        for (int i = 0; i < pages.PageCount(); ++i)
            if (pages.page(i).TabVisible())
                shown << pages.page(i).Name;
        return shown;
    };
    EXPECT_THAT(shownPages(), ElementsAre("TSP3"));
    EXPECT_FALSE(promotions.control("edtOzelFiyat").Visible());
    promotions.enter({{"STOCKNOPROMO", "SILGI"}, {"QTY", "1"}, {"QTYLIMIT", "3"}, {"SPECPRICE", "0,01"}})
        .addLine({{"STOCKNO", "KALEM"}, {"PRICE", "15"}})
        .screenshot("promotion");
    promotions.save();
    EXPECT_THAT(rows("SELECT PROMOTYPE, STOCKIDPROMO, QTY, QTYLIMIT, SPECPRICE FROM STOCKCAMPAING"),
                ElementsAre("3|901|1|3|0.01"));
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, PRICE FROM STOCKCAMPAINGITEM"), ElementsAre("1|900|15"));

    // A special price is given on the header and has no page; kind 10 has its own.
    promotions.change().enter({{"PROMOTYPE", "Ürüne Özel Fiyat"}});
    EXPECT_TRUE(shownPages().isEmpty());
    EXPECT_TRUE(promotions.control("edtOzelFiyat").Visible());
    promotions.enter({{"PROMOTYPE", "PA-Ürüne Uygulanacak Adet Promıosyon Sabiti"}});
    EXPECT_THAT(shownPages(), ElementsAre("TSP10"));
    answer(Yes).to("Vazgeçmek");
    promotions.cancel();
}

TEST_F(Promotions, AStockIsExcludedOnce) {
    auto excluded = openCard("frmStokNoPromosyon", 7009);
    excluded.add().enter({{"STOCKNO", "KALEM"}}).save();
    excluded.add().enter({{"STOCKNO", "KALEM"}});
    expectMessage("Bu stok listede var.");
    excluded.save();
    answer(Yes).to("Vazgeçmek");
    excluded.cancel();
    EXPECT_EQ(count("STOCKNOCAMPAING", "STOCKID = 900"), 1);
}

TEST_F(Promotions, TheGroupDiscountsReplaceThoseOfTheCompanyAtOnce) {
    for (const auto& [root, field, code] : {std::tuple{"VE_ACT", "GROUPCODE", "BAYİ"}, {"VE_STOCK", "GROUPCODE", "K"}})
        insert("GLBSPECDEF",
               {{"ROOT", root}, {"ROOTFIELD", field}, {"ITEMNO", 1}, {"CODE", code}, {"DESCRIPTION", code}});
    insert("GROUPCODEDISCOUNT", {{"ACTGROUPCODE", "ESKİ"},
                                 {"STOCKGROUPCODE", ""},
                                 {"STOCKSPECCODE1", ""},
                                 {"STOCKSPECCODE2", ""},
                                 {"STOCKSPECCODE3", ""},
                                 {"STOCKSPECCODE4", ""},
                                 {"STOCKSPECCODE5", ""},
                                 {"DISCOUNT1", 3}});
    auto discounts = openCard("frmGrupBazindaIndirim", 121);
    EXPECT_THAT(discounts.rows("grdIndirim", {"ACTGROUPCODE", "DISCOUNT1"}), ElementsAre("ESKİ|3,00"));
    discounts.addRow("grdIndirim", {{"ACTGROUPCODE", "BAYİ"},
                                    {"STOCKGROUPCODE", "K"},
                                    {"STOCKPRICETYPEID", "Perakende"},
                                    {"DISCOUNT1", "10"},
                                    {"DISCOUNT2", "5"}});
    discounts.screenshot("group_discounts");
    discounts.click("btnKaydet");
    EXPECT_THAT(rows("SELECT ACTGROUPCODE, STOCKGROUPCODE, STOCKSPECCODE1, STOCKPRICETYPEID, DISCOUNT1, DISCOUNT2 FROM "
                     "GROUPCODEDISCOUNT ORDER BY ACTGROUPCODE"),
                ElementsAre("BAYİ|K||1|10.00000|5.00000", "ESKİ|||0|3.00000|0.00000"));
}

} // namespace
} // namespace kavrel
