// The options offered for a product and the option lines that they make.
#include "restaurant/orders/line_options.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;

struct LineOptions : CompanyTest {
    static void option(const QString& code, const QString& text, double price, const QString& group = {},
                       const QString& forStocks = {}) {
        static int item = 0;
        insert("GLBSPECDEF", {{"ROOT", "4156"},
                              {"ROOTFIELD", "OZELLIK"},
                              {"ITEMNO", ++item},
                              {"CODE", code},
                              {"DESCRIPTION", text},
                              {"PRICE", price},
                              {"GROUPCODE1", group},
                              {"DESCRIPTION2", forStocks}});
    }

    static QStringList texts(const std::vector<LineOption>& options) {
        QStringList list;
        for (const LineOption& o : options)
            list << o.text;
        return list;
    }
};

TEST_F(LineOptions, TheProductsGroupAndCodeChooseItsOptions) {
    option("10", "Az pişmiş", 0, "IZGARA'LAR");
    option("2", "Acılı", 5);
    option("X", "Bol soğan", 0, "TATLI");
    EXPECT_THAT(texts(optionsFor("KOF01", "IZGARA'LAR")), ElementsAre("Acılı", "Az pişmiş"))
        << "a quote in the group code stays text, and 2 comes before 10";

    option("1", "Sade", 0, {}, "TAT-sütlü");
    EXPECT_THAT(texts(optionsFor("TAT77", "TATLI")), ElementsAre("Sade")) << "options named for the code prefix";
    EXPECT_THAT(texts(optionsFor("KOF01", "TATLI")), ElementsAre("Sade", "Acılı", "Bol soğan"))
        << "without an option named for its code a product is offered every option of its group";
}

TEST(OptionLines, OptionsFollowTheUnitsAddedSinceTheSave) {
    RestaurantOrder order;
    OrderLine kofte;
    kofte.stockId = 1;
    kofte.price = 250;
    RestaurantOrder::setQuantity(kofte, 3);
    order.appendLine(kofte).ilave = 1;

    addOptions(order, 0, {{"Acılı", 5}, {"Az pişmiş", 0}});
    ASSERT_EQ(order.lines().size(), 4u);
    EXPECT_DOUBLE_EQ(order.lines()[0].quantity, 2) << "the saved units keep no option";
    const OrderLine& added = order.lines()[1];
    EXPECT_DOUBLE_EQ(added.quantity, 1);
    EXPECT_DOUBLE_EQ(added.total, 250);
    for (const OrderLine* option : {&order.lines()[2], &order.lines()[3]}) {
        EXPECT_EQ(option->dsgnId, added.siraNo);
        EXPECT_EQ(option->operId1, 1);
    }
    EXPECT_EQ(order.lines()[2].description, "  > Acılı");
    EXPECT_DOUBLE_EQ(order.lines()[2].total, 5);

    addOptions(order, 3, {{"Bol soğan", 0}});
    EXPECT_EQ(order.lines().back().dsgnId, added.siraNo) << "an option chosen on an option joins its main line";
    std::vector<int> shown;
    for (const OrderLine* line : order.displayOrder())
        shown.push_back(line->itemNo);
    EXPECT_THAT(shown, ElementsAre(1, 2, 3, 4, 5));
}

} // namespace
} // namespace kavrel::restaurant
