#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class OrderTrees : public TradingTest {
protected:
    /// A sales order of pens and notebooks, not saved yet.
    static CardDriver order() {
        CardDriver document = openCard("frmOrders", 103);
        document.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
        enterLine(document, {"KALEM", 10});
        enterLine(document, {"DEFTER", 5});
        return document;
    }

    /// A line's configuration, with the items of its tree: the line's own stock first, then its materials.
    static void configure(CardDriver& order, int line, int shared, const std::vector<int>& stocks) {
        auto& rows = order.form().get<TupMemoryData>("tmpPProConfOrd");
        rows.append({{"COMPANYID", session().CompanyId},
                     {"ORDERSITEMNO", line},
                     {"PPROCONFID", 3},
                     {"MANYPRODUCTORDERSITEMNO", shared}});
        auto& items = order.form().get<TupMemoryData>("tmpPProConfOrd1");
        int itemId = 0;
        for (const int stock : stocks)
            items.append({{"ORDERSITEMNO", line},
                          {"PPROCONFID", 3},
                          {"ITEMID", ++itemId},
                          {"PARENTID", itemId == 1 ? 0 : 1},
                          {"STOCKID", stock},
                          {"QUANTITY", 2}});
    }

    static QStringList trees() {
        return rows("SELECT S.STOCKNO, T.TREETYPE, T.STATUS, (SELECT COUNT(*) FROM PPROTREEOPEN I WHERE "
                    "I.COMPANYID = T.COMPANYID AND I.PPROTREEID = T.PPROTREEID) FROM PPROTREEOPENTOP T JOIN STOCK S ON "
                    "S.STOCKID = T.STOCKID ORDER BY T.PPROTREEID");
    }
};

TEST_F(OrderTrees, AConfiguredLineGetsATreeOfItsOrderWithTheConfiguratorsWorkstations) {
    insert(
        "PPROCONFWS",
        {{"COMPANYID", session().CompanyId}, {"PPROCONFID", 3}, {"ITEMID", 2}, {"PWORKSTATIONID", 8}, {"DURATION", 5}});
    CardDriver sale = order();
    configure(sale, 1, 1, {firm::Pen, firm::Paper});
    sale.save();
    ASSERT_THAT(trees(), ElementsAre("KALEM|1|2|2"));
    EXPECT_THAT(rows("SELECT DESCRIPTION, ACTID FROM PPROTREEOPENTOP"),
                ElementsAre(QString("Sip.No : %1(%2)|%3")
                                .arg(sale["RECEIPTNO"].AsString(), sale["RECEIPTID"].AsString())
                                .arg(firm::Customer)));
    EXPECT_THAT(rows("SELECT ITEMID, PWORKSTATIONID, DURATION FROM PPROTREEOPENWS"), ElementsAre("2|8|5.000"));
    const QStringList tree = rows("SELECT PPROTREEID FROM PPROTREEOPENTOP");
    EXPECT_THAT(rows("SELECT ORDERSITEMNO, PPROTREEID FROM PPROCONFITEMORD"), ElementsAre("1|" + tree.value(0)));

    insert("PORDERS", {{"COMPANYID", session().CompanyId},
                       {"CPERIODID", session().CPeriodId},
                       {"PORDERSID", 1},
                       {"PORDERSNO", "U1"},
                       {"PPROTREEID", tree.value(0)}});
    sale.change();
    sale.form()
        .get<TupMemoryData>("tmpPProConfOrd1")
        .append({{"ORDERSITEMNO", 1}, {"ITEMID", 3}, {"PARENTID", 1}, {"STOCKID", firm::Notebook}});
    sale.save();
    EXPECT_THAT(trees(), ElementsAre("KALEM|1|2|2")) << "production works from the tree, which stays as it is";
}

TEST_F(OrderTrees, LinesThatShareATreeWriteOneAndATreeOfAnotherStockIsRefused) {
    CardDriver sale = order();
    configure(sale, 1, 1, {firm::Pen, firm::Paper});
    configure(sale, 2, 1, {firm::Notebook});
    sale.save();
    EXPECT_THAT(trees(), ElementsAre("DEFTER|1|2|1")) << "the second line's items replace the first's";
    EXPECT_THAT(rows("SELECT COUNT(DISTINCT PPROTREEID), COUNT(*) FROM PPROCONFITEMORD"), ElementsAre("1|2"));

    CardDriver other = order();
    configure(other, 2, 2, {firm::Paper});
    expectMessage("Ürün Ağacının Başlık Stoğu ile Detayın ilk stoğu farklı. satır No :2");
    other.save();
    EXPECT_TRUE(other.editing());
    EXPECT_TRUE(messages().back().endsWith("farklı. satır No :2")) << "its own message says all";
    EXPECT_EQ(count("ORDERS"), 1) << "the order is not saved without its tree";
}

/// Any other failure of a tree names the line and the tree that it was writing.
TEST_F(OrderTrees, AFailedTreeNamesItsLineAndItsTree) {
    CardDriver sale = order();
    configure(sale, 1, 1, {firm::Pen, firm::Paper, firm::Notebook});
    sale.form()
        .get<TupMemoryData>("tmpPProConfOrd1")
        .append({{"ORDERSITEMNO", 1}, {"ITEMID", 2}, {"STOCKID", firm::Paper}});
    expectMessage("Sıra No : 1");
    expectLogged("PPROTREEOPEN");
    sale.save();
    EXPECT_TRUE(sale.editing());
    EXPECT_THAT(messages().back().toStdString(), testing::ContainsRegex("Ağaç Ref : [1-9]"));
    EXPECT_EQ(count("PPROTREEOPENTOP"), 0);
}

} // namespace
} // namespace kavrel
