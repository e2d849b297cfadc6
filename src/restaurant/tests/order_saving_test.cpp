// A table's order saved, changed and saved again, loaded back, and a save that fails.
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/orders/scale_files.h"
#include "tests/support/company/company_test.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;

struct TableOrders : CompanyTest {
    static constexpr int Table = 501, Waiter = 7;

    TableOrders() {
        insert("ACT", {{"ACTID", Table}, {"ACTNO", "M01"}, {"ACTNAME", "M01"}, {"SPECCODE4", "MASA"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", Waiter}, {"EMPLOYEENAME", "Ayşe Garson"}});
        insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KOFTE"}, {"STOCKNAME", "Köfte"}, {"VATSALES", 10}});
        insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "ACILI"}, {"STOCKNAME", "Acılı"}, {"VATSALES", 10}});
        insert("STOCK", {{"STOCKID", 3}, {"STOCKNO", "AYRAN"}, {"STOCKNAME", "Ayran"}, {"VATSALES", 20}});
        order.header.actId = Table;
    }

    static OrderLine product(int stockId, double quantity, double price) {
        OrderLine line;
        line.stockId = stockId;
        line.quantity = quantity;
        line.price = price;
        line.total = quantity * price;
        return line;
    }

    OrderLine& lineOf(int stockId) {
        for (OrderLine& line : order.lines())
            if (line.stockId == stockId)
                return line;
        throw std::out_of_range("no such line");
    }

    RestaurantOrder order;
};

TEST_F(TableOrders, OptionsFollowTheirMainLineAndComeBackLinkedToIt) {
    order.appendLine(product(3, 2, 15));                  // ITEMNO 1, group 1
    order.appendLine(product(1, 1, 250));                 // ITEMNO 2, group 2
    order.appendOption(1, product(2, 1, 0)).ikram = true; // ITEMNO 3, after the köfte
    const SavedOrder first = saveOrder(order, Waiter);
    EXPECT_TRUE(first.newTicket);
    ASSERT_GT(order.header.siparisId, 0);

    EXPECT_THAT(rows("SELECT OPERID2, ITEMNO, DSGNID, STOCKID, QUANTITY, TOTAL, EMPLOYEEID, IKRAM FROM ORDERSITEM "
                     "ORDER BY OPERID2"),
                ElementsAre("0|1|0|3|2|30.00|7|0", "1|2|0|1|1|250.00|7|0", "2|3|2|2|1|0.00|7|1"));
    EXPECT_THAT(rows("SELECT ACTID, TRANSTYPE, STATUS, PAYMENTTYPE, EMPLOYEEID, TOTAL, VATSUM FROM ORDERS"),
                ElementsAre("501|103|2|5001|7|280.00|27.73"));

    RestaurantOrder loaded;
    ASSERT_TRUE(loadOrder(loaded, order.header.siparisId));
    std::vector<QString> shown;
    for (const OrderLine* line : loaded.displayOrder())
        shown.push_back(QString("%1/%2/%3/%4").arg(line->itemNo).arg(line->siraNo).arg(line->dsgnId).arg(line->ikram));
    EXPECT_THAT(shown, ElementsAre("1/1/0/0", "2/2/0/0", "3/2/2/1")) << "the option lies in its main line's group";
    EXPECT_EQ(loaded.appendLine(product(3, 1, 15)).itemNo, 4);
    EXPECT_EQ(loaded.lines().back().siraNo, 3);
    EXPECT_FALSE(loadOrder(loaded, order.header.siparisId + 100));

    const QString bill = QString::number(order.header.siparisId);
    EXPECT_EQ(orderOfBill(" " + bill + " "), (std::pair{Table, order.header.siparisId}));
    for (const QString& typed : {QString::number(order.header.siparisId + 100), QString("12a"), QString()})
        EXPECT_THROW(orderOfBill(typed), Error) << typed.toStdString();
}

TEST_F(TableOrders, SavingAgainArchivesWhatChangedAndTellsTheKitchen) {
    insert("DOCUMENTTYPE",
           {{"DOCUMENTTYPEID", 31}, {"ROOT", 103}, {"DESCRIPTION", "Masa"}, {"DEFAULTDOCUMENTTYPE", 1}});
    order.appendLine(product(1, 2, 250));
    order.appendLine(product(3, 1, 15));
    saveOrder(order, Waiter);
    const QStringList numbered = rows("SELECT RECEIPTNO, INSERTDATE FROM ORDERS");
    ASSERT_EQ(numbered.size(), 1);
    EXPECT_FALSE(numbered[0].startsWith('|')) << "a new order takes the next number of its series";

    // A cash box given to the order's type since: each save takes the type's.
    db().execute("UPDATE DOCUMENTTYPE SET CASHID = 5 WHERE COMPANYID = :CI AND DOCUMENTTYPEID = 31", CompanyId);
    EXPECT_FALSE(saveOrder(order, Waiter).linesChanged) << "nothing changed";
    EXPECT_EQ(rows("SELECT RECEIPTNO, INSERTDATE FROM ORDERS"), numbered) << "a saved order keeps its number";
    EXPECT_THAT(rows("SELECT CASHID FROM ORDERS"), ElementsAre("5"));
    RestaurantOrder::setQuantity(lineOf(3), 1.25);
    EXPECT_FALSE(saveOrder(order, Waiter).linesChanged) << "1 and 1,25 are one portion";
    EXPECT_EQ(count("DORDERSITEM"), 0);

    RestaurantOrder::setQuantity(lineOf(1), 3);
    const SavedOrder more = saveOrder(order, Waiter);
    EXPECT_FALSE(more.newTicket);
    EXPECT_TRUE(more.linesChanged);
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, ACTID FROM DORDERSITEM"), ElementsAre("1|-1|501"));

    std::erase_if(order.lines(), [](const OrderLine& line) { return line.stockId == 3; });
    EXPECT_TRUE(saveOrder(order, Waiter).linesChanged);
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY FROM DORDERSITEM ORDER BY ITEMNO, QUANTITY"),
                ElementsAre("1|-1", "2|1.25"));
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, TOTAL FROM ORDERSITEM"), ElementsAre("1|3|750.00"));
    EXPECT_EQ(count("ORDERS"), 1) << "the order keeps its one header";
    EXPECT_THAT(openOrders(Table), ElementsAre(order.header.siparisId));

    order.header.transCode = "PAKET";
    EXPECT_TRUE(saveOrder(order, Waiter).newTicket) << "a delivery order always gets a whole ticket";
}

TEST_F(TableOrders, ASavedOrderRunsTheCompanysProcedureOfOrders) {
    db().execute("CREATE PROCEDURE VE_ORDERSPROC @RECEIPTIDSENDER INT AS "
                 "UPDATE ORDERS SET DESCRIPTION2 = 'Mutfakta' WHERE RECEIPTID = @RECEIPTIDSENDER");
    order.appendLine(product(1, 1, 250));
    saveOrder(order, Waiter);
    EXPECT_THAT(rows("SELECT DESCRIPTION2 FROM ORDERS"), ElementsAre("Mutfakta"));
}

TEST_F(TableOrders, AFailedSaveLeavesTheOrderAndTheBooksAsTheyWere) {
    order.appendLine(product(1, 1, 250));
    saveOrder(order, Waiter);
    const RestaurantOrder before = order;
    order.appendLine(product(3, 1, 15));
    const QDateTime today = order.header.transDate;
    order.header.transDate = QDateTime(QDate(1990, 1, 1), QTime(12, 0)); // outside the period
    EXPECT_THROW(
        {
            try {
                saveOrder(order, Waiter);
            } catch (const Error& error) {
                EXPECT_TRUE(
                    error.message().startsWith("Entegrasyon Sırasında Hata Oluştu. Tekrar deneyiniz.\rHata : "));
                EXPECT_TRUE(error.message().contains("İşlem Tarihi Dönem Aralığında Değil!")) << error.message();
                throw;
            }
        },
        Error);
    EXPECT_EQ(order.lines().size(), 2u) << "the waiter can correct it and save again";
    EXPECT_EQ(order.lines().back().oldQty, 0) << "the new line was not saved";
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID FROM ORDERSITEM"), ElementsAre("1|1"));
    EXPECT_EQ(count("DORDERSITEM"), 0);

    QTemporaryDir scale;
    WriteSystemIni("Tolvane", "DosyaYoluTerazi", scale.path());
    QFile file(scale.filePath("SS7.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<NewDataSet><Table><STOCKID>3</STOCKID><QUANTITY>2</QUANTITY><PRICE>15</PRICE></Table></NewDataSet>");
    file.close();
    readScaleFile(order, scaleFolder(), "SS7");
    EXPECT_THROW(saveOrder(order, Waiter), Error);
    EXPECT_TRUE(file.exists()) << "the scale's file stays until its lines are saved";

    order.header.transDate = today;
    saveOrder(order, Waiter);
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(count("ORDERSITEM"), 3);
    EXPECT_EQ(order.header.siparisId, before.header.siparisId);
}

TEST(RestaurantOrderLines, NumbersAreNeverReusedAndTotalsFollowQuantityAndPrice) {
    RestaurantOrder order;
    OrderLine line;
    line.price = 12.5;
    order.appendLine(line);
    order.appendLine(line);
    order.lines().erase(order.lines().begin() + 1);
    EXPECT_EQ(order.appendLine(line).itemNo, 3);
    RestaurantOrder::setQuantity(order.lines().back(), 3);
    EXPECT_DOUBLE_EQ(order.lines().back().total, 37.5);
    RestaurantOrder::setPrice(order.lines().back(), 10);
    EXPECT_DOUBLE_EQ(order.lines().back().total, 30);
}

} // namespace
} // namespace kavrel::restaurant
