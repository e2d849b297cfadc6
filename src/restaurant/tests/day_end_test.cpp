// A courier's day settled against the money brought back, and a restaurant invoice cancelled.
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/dayend/courier_settlement.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/payments/bill_payment.h"
#include "restaurant/payments/invoice_cancellation.h"
#include "restaurant/payments/restaurant_invoice.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct CourierDays : TradingTest {
    static constexpr int Courier = 96, Table = 501;

    CourierDays() {
        insert("EMPLOYEE", {{"EMPLOYEEID", Courier},
                            {"EMPLOYEENAME", "Kurye Can"},
                            {"EMPLOYEETYPE", 1104},
                            {"STATUS", 2},
                            {"SALESEMPLOYEE", true}});
        db().execute("UPDATE WORKER SET EMPLOYEEID = :E WHERE WORKERID = :W", Courier, firm::Worker);
        insert("ACT", {{"ACTID", Table}, {"ACTNO", "M01"}, {"ACTNAME", "M01"}, {"SPECCODE4", "MASA"}});
        setDocumentType(PaymentKind, {{"CASHID", firm::CashBox}, {"DEPOTID", firm::MainDepot}});
    }

    /// A delivered package of pens at 10, with the courier.
    static int package(double pens) {
        RestaurantOrder order;
        order.header.actId = firm::Customer;
        order.header.transCode = "PAKET";
        OrderLine line;
        line.stockId = firm::Pen;
        line.quantity = pens;
        line.price = 10;
        line.total = pens * 10;
        line.depotId = firm::MainDepot;
        order.appendLine(line);
        saveOrder(order, Courier);
        const DocumentSeeding seeding; // the courier has taken it out and back
        db().execute("UPDATE ORDERS SET DELIVERYACTID = :C, DELIVERYDATE = GETDATE() WHERE RECEIPTID = :ID", Courier,
                     order.header.siparisId);
        return order.header.siparisId;
    }

    static CourierDay dayWith(double cash, double card) {
        CourierDay day{.courierId = Courier, .courierName = "Kurye Can", .cash = cash, .cards = cardBanks()};
        day.cards.front().total = card;
        day.packages = deliveredPackages(Courier);
        return day;
    }
};

TEST_F(CourierDays, CashGoesToTheFirstPackagesAndTheCardsToTheLaterOnes) {
    package(4);
    package(6);
    CourierDay day = dayWith(70, 30);
    ASSERT_EQ(day.packages.size(), 2u);
    EXPECT_EQ(day.sold(), 100);
    EXPECT_EQ(day.received(), 100);
    const double cash = balanceOf("100.001"), bank = balanceOf("108.001"), customer = balanceOf("120.001");
    const auto invoices = settleCourier(day);
    ASSERT_EQ(invoices.size(), 2u);
    EXPECT_THAT(rows("SELECT TOTAL, PAYMENTTYPE, CASHTOTAL, ISNULL(BANKID, 0), ISNULL(BANKTOTAL, 0), EMPLOYEEID FROM "
                     "INVOICE ORDER BY RECEIPTID"),
                ElementsAre(QString("40.00|5001|40.00|0|0.00|%1").arg(Courier),
                            QString("60.00|5001|30.00|%1|30.00|%2").arg(firm::PosBank).arg(Courier)));
    EXPECT_EQ(count("INVOICE", "DOCUMENTNO = CAST(RECEIPTID AS NVARCHAR(20))"), 2) << "each is known by its own key";
    EXPECT_EQ(balanceOf("100.001") - cash, 70);
    EXPECT_EQ(balanceOf("108.001") - bank, 30);
    EXPECT_EQ(balanceOf("120.001") - customer, 0);
    EXPECT_EQ(count("ORDERS"), 0);
    EXPECT_EQ(count("RESTORDERS"), 2);
}

TEST_F(CourierDays, ASurplusIsPutIntoTheCashBoxAndAShortfallChargedToTheCourier) {
    package(10);
    CourierDay surplus = dayWith(110, 0);
    const double cash = balanceOf("100.001");
    settleCourier(surplus);
    EXPECT_THAT(rows("SELECT DESCRIPTION, DEBIT, CREDIT FROM PUBLICRECEIPTITEM"),
                ElementsAre("Restorant Satış Fazlası|10.00|0.00"));
    EXPECT_EQ(balanceOf("100.001") - cash, 110) << "the drawer holds what the courier brought";

    package(10);
    CourierDay shortfall = dayWith(90, 0);
    settleCourier(shortfall);
    EXPECT_THAT(rows("SELECT TRANSTYPE, CARDID, TRANSCODE, DESCRIPTION, DEBIT, CREDIT FROM PUBLICRECEIPTITEM "
                     "WHERE DESCRIPTION = 'Restorant Satış Eksiği'"),
                ElementsAre(QString("3562|%1|WORKER|Restorant Satış Eksiği|10.00|0.00").arg(firm::Worker)))
        << "one line, charging the courier";
    EXPECT_EQ(balanceOf("100.001") - cash, 210) << "the invoices take the sold total as cash";
    EXPECT_EQ(balanceOf("335.001"), 10) << "the courier owes the shortfall as an advance";
}

TEST_F(CourierDays, AnUntickedPackageGoesOnTheCustomersAccount) {
    package(5);
    CourierDay day = dayWith(0, 0);
    day.packages.front().ticked = false;
    const double customer = balanceOf("120.001");
    settleCourier(day);
    EXPECT_THAT(rows("SELECT PAYMENTTYPE, ISNULL(CASHID, 0) FROM INVOICE"), ElementsAre("5000|0"));
    EXPECT_EQ(balanceOf("120.001") - customer, 50);
}

TEST_F(CourierDays, AFailureLeavesNothingOfTheRun) {
    package(4);
    package(6);
    CourierDay day = dayWith(110, 0);
    db().execute("DROP PROCEDURE PERAKENDEFISIKAYDET");
    EXPECT_THAT([&] { settleCourier(day); }, testing::ThrowsMessage<Error>(HasSubstr("Hata Oluştu")));
    EXPECT_EQ(count("PUBLICRECEIPT") + count("INVOICE") + count("RESTORDERS"), 0);
    EXPECT_EQ(count("ORDERS"), 2);
    EXPECT_EQ(day.cash, 110);
}

TEST_F(CourierDays, ACancelledInvoiceTakesItsMovementsAndCardsAlong) {
    RestaurantOrder order;
    order.header.actId = Table;
    OrderLine line;
    line.stockId = firm::Pen;
    line.quantity = 9;
    line.price = 10;
    line.total = 90;
    order.appendLine(line);
    saveOrder(order, 0);
    BillPayment bill = BillPayment::open(order.header.siparisId);
    for (int n = 0; n < 3; ++n)
        bill.payCard(firm::PosBank, 30, 1);
    bill.header.actId = firm::Customer;
    const double pens = onHand("KALEM"), bank = balanceOf("108.001");
    const int invoice = FaturaOlustur(bill, InvoiceSource::Settled, false);

    const auto listed = todaysInvoicesOfTable("M01");
    ASSERT_EQ(listed.size(), 1u) << "an invoice charged to a customer is still the table's";
    EXPECT_EQ(listed.front().receiptId, invoice);
    EXPECT_TRUE(todaysInvoicesOfTable("M02").empty());

    cancelRestaurantInvoice(invoice);
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("INVOICEPAYMENTBANK"), 0);
    EXPECT_EQ(onHand("KALEM"), pens);
    EXPECT_EQ(balanceOf("108.001"), bank);
    EXPECT_EQ(count("ACTTRANS") + count("BANKTRANS"), 0);
    EXPECT_TRUE(todaysInvoicesOfTable("M01").empty());
}

} // namespace
} // namespace kavrel::restaurant
