// Lines moved between tables, a table's orders merged, and an order cancelled, with their part payments.
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/orders/order_transfer.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/document_seeding.h"

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct TableTransfers : CompanyTest {
    static constexpr int M1 = 701, M2 = 702;

    TableTransfers() {
        insert("ACT", {{"ACTID", M1}, {"ACTNO", "M1"}, {"SPECCODE4", "MASA"}, {"DESCRIPTION", "doğum günü"}});
        insert("ACT", {{"ACTID", M2}, {"ACTNO", "M2"}, {"SPECCODE4", "MASA"}});
        insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KOFTE"}, {"STOCKNAME", "Köfte"}, {"VATSALES", 10}});
        insert("STOCK", {{"STOCKID", 3}, {"STOCKNO", "AYRAN"}, {"STOCKNAME", "Ayran"}, {"VATSALES", 10}});
    }

    static int saved(int table, std::vector<std::pair<int, double>> products, QString description = {}) {
        RestaurantOrder order;
        order.header.actId = table;
        order.header.description = description;
        for (const auto& [stock, quantity] : products) {
            OrderLine line;
            line.stockId = stock;
            line.price = stock == 1 ? 250 : 15;
            RestaurantOrder::setQuantity(line, quantity);
            order.appendLine(line);
        }
        saveOrder(order, 0);
        return order.header.siparisId;
    }

    static void partPayment(int receiptId, int itemNo, double amount, bool withHeader) {
        if (withHeader)
            insert("RESTTAHSIL", {{"TRANSTYPE", 103}, {"RECEIPTID", receiptId}});
        insert("RESTTAHSILPARA", {{"TRANSTYPE", 103}, {"RECEIPTID", receiptId}, {"ITEMNO", itemNo}, {"TOTAL", amount}});
    }

    static QStringList linesOf(int receiptId) {
        return rows("SELECT ITEMNO, STOCKID, QUANTITY, TOTAL FROM ORDERSITEM WHERE RECEIPTID = :ID ORDER BY OPERID2",
                    {receiptId});
    }
};

TEST_F(TableTransfers, PartOfALineMovesToTheOrderOnTheOtherTableWhoseHeaderStays) {
    const int source = saved(M1, {{1, 3}, {3, 2}});
    const int target = saved(M2, {{3, 1}}, "pencere");
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERS SET DESCRIPTION1 = 'Ali Bey' WHERE RECEIPTID = :ID", target);
    }
    partPayment(source, 1, 100, true);

    EXPECT_EQ(transferLines(source, M2, {{1, 1}}, true), target);
    EXPECT_THAT(linesOf(source), ElementsAre("1|1|2|500.00", "2|3|2|30.00"));
    EXPECT_THAT(linesOf(target), ElementsAre("1|3|1|15.00", "2|1|1|250.00"));
    EXPECT_THAT(rows("SELECT DESCRIPTION, DESCRIPTION1, TOTAL FROM ORDERS WHERE RECEIPTID = :ID", {target}),
                ElementsAre("M1 Aktarılmış|Ali Bey|265.00"));
    EXPECT_THAT(rows("SELECT TOTAL FROM ORDERS WHERE RECEIPTID = :ID", {source}), ElementsAre("530.00"));
    EXPECT_EQ(count("RESTTAHSILPARA", "RECEIPTID = " + QString::number(source)), 1) << "its payment stays";

    for (const std::vector<LineMove>& wrong : {std::vector<LineMove>{}, {{1, 5}}, {{1, 0}}, {{9, 1}}})
        EXPECT_THROW(transferLines(source, M2, wrong, true), Error);
    EXPECT_THROW(transferLines(source, M1, {{1, 1}}, true), Error) << "onto itself";
    EXPECT_THAT(linesOf(source), ElementsAre("1|1|2|500.00", "2|3|2|30.00")) << "a refusal changes nothing";
}

TEST_F(TableTransfers, AWholeTransferTakesThePaymentsAndTheNoteAlong) {
    const int source = saved(M1, {{1, 1}, {3, 2}});
    partPayment(source, 1, 100, true);
    const int target = transferLines(source, M2, {{1, 1}, {2, 2}}, true);
    EXPECT_NE(target, source);
    EXPECT_EQ(count("ORDERS", "RECEIPTID = " + QString::number(source)), 0);
    EXPECT_THAT(linesOf(target), ElementsAre("1|1|1|250.00", "2|3|2|30.00"));
    EXPECT_THAT(rows("SELECT RECEIPTID, TOTAL FROM RESTTAHSILPARA"), ElementsAre(QString::number(target) + "|100"));
    EXPECT_EQ(count("RESTTAHSIL", "RECEIPTID = " + QString::number(target)), 1);
    EXPECT_THAT(rows("SELECT ACTNO, DESCRIPTION FROM ACT ORDER BY ACTNO"), ElementsAre("M1|", "M2|doğum günü"));
}

TEST_F(TableTransfers, MergingKeepsEveryLineAndPaymentOnTheFirstOrder) {
    const int first = saved(M1, {{1, 1}});
    const int second = saved(M1, {{3, 2}, {1, 1}});
    partPayment(first, 1, 50, true);
    partPayment(second, 1, 30, false);

    EXPECT_EQ(mergeOrders(M1), first);
    EXPECT_THAT(openOrders(M1), ElementsAre(first));
    EXPECT_THAT(linesOf(first), ElementsAre("1|1|1|250.00", "2|3|2|30.00", "3|1|1|250.00"));
    EXPECT_THAT(rows("SELECT ITEMNO, TOTAL FROM RESTTAHSILPARA WHERE RECEIPTID = :ID ORDER BY ITEMNO", {first}),
                ElementsAre("1|50", "2|30"));
    EXPECT_THAT(rows("SELECT TOTAL FROM ORDERS WHERE RECEIPTID = :ID", {first}), ElementsAre("530.00"));
    EXPECT_EQ(count("RESTTAHSILPARA", "RECEIPTID = " + QString::number(second)), 0);

    const int third = saved(M1, {{3, 1}});
    partPayment(third, 1, 5, true);
    EXPECT_THROW(mergeOrders(M1), Error) << "two payment headers are not joined";
    EXPECT_THAT(openOrders(M1), ElementsAre(first, third));
}

TEST_F(TableTransfers, ACancelNeedsAReasonAndAnOpenOrder) {
    const int order = saved(M1, {{1, 1}});
    EXPECT_FALSE(cancelOrder(order, ""));
    EXPECT_THAT(openOrders(M1), ElementsAre(order));
    EXPECT_TRUE(cancelOrder(order, "Müşteri vazgeçti"));
    EXPECT_THAT(rows("SELECT STATUS, DESCRIPTION2 FROM ORDERS"), ElementsAre("4|Müşteri vazgeçti"));
    EXPECT_THAT(openOrders(M1), IsEmpty());
    EXPECT_THROW(cancelOrder(order, "yine"), Error);
    EXPECT_EQ(count("ORDERSITEM"), 1) << "its lines stay";

    EXPECT_NO_THROW(checkCancelPassword("")) << "a user without a password is not asked";
    setUserPassword(session().UserId, "Garson.2026");
    EXPECT_TRUE(cancelNeedsPassword());
    EXPECT_THROW(checkCancelPassword("yanlış"), Error);
    EXPECT_NO_THROW(checkCancelPassword("Garson.2026"));
}

} // namespace
} // namespace kavrel::restaurant
