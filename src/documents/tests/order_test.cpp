#include "core/session/clock.h"
#include "documents/orders/order_form.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class Orders : public TradingTest {
protected:
    static CardDriver openOrders(int root) { return openCard("frmOrders", root); }

    /// A saved order of these lines, due for delivery tomorrow.
    static CardDriver order(int root, const QString& account, const TradeLines& lines) {
        CardDriver document = openOrders(root);
        document.add().enter({{"ACTNO", account}, {"DELIVERYDATE", tomorrow()}});
        for (const TradeLine& line : lines)
            enterLine(document, line);
        EXPECT_FALSE(document.save().editing()) << "The order was not saved.";
        return document;
    }

    static QString tomorrow() { return ServerDate().addDays(1).toString("dd.MM.yyyy"); }
};

TEST_F(Orders, AnOrderIsEnteredWithItsDeliveryDateAndPostsNothing) {
    auto sale = order(103, "120.001", {{"KALEM", 10}, {"DEFTER", 4, 25}});
    sale.screenshot("sales_order");
    EXPECT_THAT(sale.lines({"CARDNO", "QUANTITY", "DQUANTITY", "REMQUANTITY", "STATUS"}),
                ElementsAre("KALEM|10|0|10|Aktif", "DEFTER|4|0|4|Aktif"));
    EXPECT_EQ(count("ORDERSITEM", "STATUS = 2 AND DELIVERYDATE IS NOT NULL"), 2);
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(balanceOf("120.001"), 0);
    sale.toList().screenshot("sales_order_list");
}

TEST_F(Orders, ANewOrderIsRefusedWithoutAFutureDeliveryDateOrWithAPlanThatDoesNotAddUp) {
    auto purchase = openOrders(203);
    purchase.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", ServerDate().addDays(-1).toString("dd.MM.yyyy")}});
    enterLine(purchase, {"KALEM", 10, 6});
    expectMessage("Teslim tarihi bugünden önceki tarih olamaz.");
    EXPECT_TRUE(purchase.save().editing());

    answer(No).to("Detaylardaki Teslim Tarihleri Güncellensin mi?");
    purchase.enter({{"DELIVERYDATE", tomorrow()}});
    purchase.addRow("dbgDCPlanOrders", {{"TRANSDATE", tomorrow()}, {"TOTAL", "10"}});
    expectMessage("Ödeme/Tahsilat Planı Toplamı ile Fiş Toplamına Eşit Değil.");
    EXPECT_TRUE(purchase.save().editing());
    purchase.clickCell("dbgDCPlanOrders", 0, "TOTAL").type("72\t");
    EXPECT_FALSE(purchase.save().editing());
    EXPECT_EQ(count("DCPLANORDERS", "ROOT = 203 AND TOTAL = 72 AND ITEMNO = 1"), 1);
}

} // namespace
} // namespace kavrel
