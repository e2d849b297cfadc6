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

TEST_F(Orders, ADispatchDeliversPartOfAnOrderThroughThePicker) {
    const auto delivered = [] { return rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY ITEMNO"); };
    order(103, "120.001", {{"KALEM", 10}, {"DEFTER", 4, 25}});
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "QUANTITY", "QREM"}),
                    ElementsAre("KALEM|10|10", "DEFTER|4|4"));
        picker.clickCell("dbgSecilen", 1, "SEC").clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t");
        picker.screenshot("order_picker");
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("DEFTER|4|25,00", "KALEM|6|10,00"))
        << "in the order of ticking";
    dispatch.save();
    EXPECT_THAT(delivered(), ElementsAre("6|2", "4|3"));
    EXPECT_EQ(onHand("KALEM"), 94);

    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "DQUANTITY", "SQUANTITY", "SEC"}),
                    ElementsAre("KALEM|0|6|Evet", "DEFTER|0|4|Evet"))
            << "what the dispatch took is open again for it";
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("8\t").click("BtnTamam");
    });
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparis");
    dispatch.save();
    EXPECT_THAT(delivered(), ElementsAre("8|2", "4|3"));
    EXPECT_EQ(onHand("KALEM"), 92);

    answer(Yes).to("Siparişlerden");
    answer(Yes).to("Kaydı Silmek");
    dispatch.remove();
    EXPECT_THAT(delivered(), ElementsAre("0|2", "0|2"));
    EXPECT_EQ(onHand("KALEM"), 100);
}

} // namespace
} // namespace kavrel
