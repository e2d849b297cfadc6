// A delivery order opened for a customer's address, sent out with a courier and delivered.
#include "restaurant/delivery/delivery_addresses.h"
#include "restaurant/delivery/delivery_orders.h"
#include "restaurant/orders/order_saving.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/document_seeding.h"

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct DeliveryOrders : CompanyTest {
    DeliveryOrders() {
        insert("ACT", {{"ACTID", 901}, {"ACTNO", "C1"}, {"ACTNAME", "Ali Veli"}, {"ADDRESS1", "Ev adresi"}});
        insert(
            "GLBADDRESS",
            {{"GLBADDRESSID", 31}, {"CARDTYPE", 1}, {"CARDID", 901}, {"ADDRESS1", "Gül Sok. 5"}, {"TOWN", "Bornova"}});
    }

    static QStringList listed(DeliveryStage stage) {
        QStringList list;
        for (const DeliveryOrder& o : deliveryOrders(stage))
            list << QString("%1|%2|%3").arg(o.customer, o.address).arg(o.courierId);
        return list;
    }
};

TEST_F(DeliveryOrders, AnOrderGoesOutWithItsCourierAndComesBackDelivered) {
    EXPECT_EQ(createDeliveryOrder(999, 31, 7), 0) << "an unknown customer";
    EXPECT_EQ(createDeliveryOrder(901, 31, 0), 0) << "no waiter";
    EXPECT_EQ(count("ORDERS"), 0);

    const int order = createDeliveryOrder(901, 31, 7);
    ASSERT_GT(order, 0);
    EXPECT_THAT(rows("SELECT TRANSCODE, STATUS, EMPLOYEEID, ADDRESSID FROM ORDERS"), ElementsAre("PAKET|2|7|31"));
    EXPECT_THAT(listed(DeliveryStage::ToDispatch), ElementsAre("Ali Veli|Gül Sok. 5   Bornova|0"));

    dispatchOrders({order}, 12);
    EXPECT_THAT(listed(DeliveryStage::ToDispatch), IsEmpty());
    EXPECT_THAT(listed(DeliveryStage::OnTheWay), ElementsAre("Ali Veli|Gül Sok. 5   Bornova|12"));
    deliverOrders({order});
    EXPECT_THAT(listed(DeliveryStage::Delivered), ElementsAre("Ali Veli|Gül Sok. 5   Bornova|12"));
    undoDelivery(order);
    EXPECT_THAT(listed(DeliveryStage::OnTheWay), ElementsAre("Ali Veli|Gül Sok. 5   Bornova|12"));
    EXPECT_THAT(listed(DeliveryStage::Delivered), IsEmpty());
}

TEST(DeliveryAddresses, TextsLeaveOutWhatIsEmpty) {
    struct Case {
        DeliveryAddress address;
        QString listed, onTheOrder;
    };
    for (const auto& [address, listed, onTheOrder] : std::vector<Case>{
             {{.address1 = "Gül Sok.", .address2 = " 5", .town = "Bornova", .gsm = "0532"},
              "Gül Sok. 5/Bornova",
              "Gül Sok.  5 Bornova - 0532"},
             {{.town = "Bornova"}, "Bornova", "Bornova"},
             {{.address1 = "Gül Sok. 5"}, "Gül Sok. 5", "Gül Sok. 5"},
         }) {
        EXPECT_EQ(listText(address), listed);
        EXPECT_EQ(orderAddressText(address), onTheOrder);
    }
}

TEST_F(DeliveryOrders, AnOrderKeepsItsAddressAndHasNoNumberOnceItsLinesAreSaved) {
    insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KOFTE"}, {"STOCKNAME", "Köfte"}, {"VATSALES", 10}});
    const int id = createDeliveryOrder(901, 31, 7);
    RestaurantOrder order;
    ASSERT_TRUE(loadOrder(order, id));
    OrderLine line;
    line.stockId = 1;
    line.quantity = 2;
    line.price = 110;
    line.total = 220;
    order.appendLine(line);
    EXPECT_TRUE(saveOrder(order, 7).newTicket);
    EXPECT_EQ(order.header.siparisId, id);
    EXPECT_THAT(rows("SELECT RECEIPTID, ISNULL(RECEIPTNO, ''), TRANSCODE, ADDRESSID, TOTAL, VATSUM FROM ORDERS"),
                ElementsAre(QString("%1||PAKET|31|220.00|20.00").arg(id)))
        << "its RECEIPTID is its barcode";
}

TEST_F(DeliveryOrders, OnlyAnOrderNotSentOutIsDeleted) {
    const int order = createDeliveryOrder(901, 31, 7);
    insert("ORDERSITEM", {{"RECEIPTID", order}, {"ITEMNO", 1}, {"QUANTITY", 1}});
    dispatchOrders({order}, 12);
    EXPECT_THROW(deleteDeliveryOrder(order), Error);
    {
        const DocumentSeeding seeding; // as though it had not gone out
        db().execute("UPDATE ORDERS SET DUEDATE = NULL");
    }
    // A payment taken while another period was open goes with the order all the same.
    insert("RESTTAHSIL", {{"CPERIODID", PeriodId + 1}, {"TRANSTYPE", 103}, {"RECEIPTID", order}});
    for (const char* payments : {"RESTTAHSILPARA", "RESTTAHSILURUN"})
        insert(payments, {{"CPERIODID", PeriodId + 1}, {"TRANSTYPE", 103}, {"RECEIPTID", order}, {"ITEMNO", 1}});
    deleteDeliveryOrder(order);
    EXPECT_EQ(count("ORDERS") + count("ORDERSITEM"), 0);
    EXPECT_EQ(count("RESTTAHSIL") + count("RESTTAHSILPARA") + count("RESTTAHSILURUN"), 0);
}

} // namespace
} // namespace kavrel::restaurant
