// Treats, discounts, surcharges and half portions on an order in memory.
#include "restaurant/orders/line_commands.h"

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

RestaurantOrder orderOf(double quantity, double price) {
    RestaurantOrder order;
    OrderLine line;
    line.stockId = 1;
    line.price = price;
    RestaurantOrder::setQuantity(line, quantity);
    order.appendLine(line);
    return order;
}

TEST(OrderCommands, TreatedUnitsBecomeAFreeLineOfTheSameProduct) {
    RestaurantOrder order = orderOf(3, 40);
    ASSERT_TRUE(treat(order, 0, 1));
    ASSERT_EQ(order.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(order.lines()[0].quantity, 2);
    EXPECT_DOUBLE_EQ(order.lines()[0].total, 80);
    const OrderLine& free = order.lines()[1];
    EXPECT_EQ(free.stockId, 1);
    EXPECT_DOUBLE_EQ(free.quantity, 1);
    EXPECT_TRUE(free.ikram);
    EXPECT_DOUBLE_EQ(free.total, 0);
    EXPECT_EQ(free.itemNo, 2);

    EXPECT_FALSE(treat(order, 1, 1)) << "a treat is not treated again";
    ASSERT_TRUE(treat(order, 0, 5)) << "more than the line holds treats all of it";
    EXPECT_EQ(order.lines().size(), 2u);
    EXPECT_TRUE(order.lines()[0].ikram);
    EXPECT_DOUBLE_EQ(order.lines()[0].quantity, 2);
}

TEST(OrderCommands, SurchargesAreLinesAndDiscountsStayOnTheHeader) {
    RestaurantOrder order = orderOf(3, 33.33);
    addSurcharge(order, 10, true, "Servis");
    EXPECT_DOUBLE_EQ(order.lines().back().total, 10) << "10 % of 99,99, in kuruş";
    EXPECT_EQ(order.lines().back().stockId, 0);
    EXPECT_EQ(order.lines().back().description, "Servis");
    addSurcharge(order, 0, false, "yok");
    EXPECT_EQ(order.lines().size(), 2u);
    RestaurantOrder rounded = orderOf(1, 123.49999);
    addSurcharge(rounded, 1, true, "Servis");
    EXPECT_DOUBLE_EQ(rounded.lines().back().price, 1.24) << "a remainder of 0,49999 kuruş goes up, as amounts round";

    applyDiscount(order, 5, true);
    applyDiscount(order, 12.5, false);
    EXPECT_DOUBLE_EQ(order.header.discount1, 5);
    EXPECT_DOUBLE_EQ(order.header.discountTotal1, 12.5);
}

TEST(OrderCommands, ThePadSetsOrAddsTheQuantityOrTakesAnAmountOrAPrice) {
    struct Case {
        double quantity, price;
        TypedQuantity typed;
        double quantityAfter, priceAfter, totalAfter;
    };
    for (const Case& c : std::vector<Case>{
             {2, 10, {.quantity = 5}, 5, 10, 50},
             {2, 10, {.quantity = 1.5, .add = true}, 3.5, 10, 35},
             {2, 10, {.amount = 12, .asPrice = true}, 2, 12, 24},
             {1, 10, {.amount = 30, .asAmount = true}, 3, 10, 30},
             {4, 0, {.amount = 30, .asAmount = true}, 4, 7.5, 30},
             {0, 0, {.amount = 30, .asAmount = true}, 1, 30, 30},
         }) {
        OrderLine line = orderOf(c.quantity, c.price).lines()[0];
        typeQuantity(line, c.typed);
        EXPECT_DOUBLE_EQ(line.quantity, c.quantityAfter);
        EXPECT_DOUBLE_EQ(line.price, c.priceAfter);
        EXPECT_DOUBLE_EQ(line.total, c.totalAfter);
    }
}

TEST(OrderCommands, TheHalfPortionTakesTheUnitOfASingleFullPortion) {
    const Portion half{.stockId = 2, .name = "Yarım Köfte", .price = 150};
    RestaurantOrder order = orderOf(1, 250);
    order.appendOption(0, OrderLine{.description = "  > Acılı", .quantity = 1});
    EXPECT_EQ(halfPortion(order, 0, half), 0) << "the full portion and its option go";
    ASSERT_EQ(order.lines().size(), 1u);
    EXPECT_EQ(order.lines()[0].stockId, 2);
    EXPECT_DOUBLE_EQ(order.lines()[0].total, 150);

    order = orderOf(2, 250);
    EXPECT_EQ(halfPortion(order, 0, half), 1);
    EXPECT_EQ(halfPortion(order, 0, half), 1) << "the half portion's line takes the next unit";
    ASSERT_EQ(order.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(order.lines()[0].quantity, 2) << "two full portions stay";
    EXPECT_DOUBLE_EQ(order.lines()[1].quantity, 2);
    EXPECT_DOUBLE_EQ(order.lines()[1].total, 300);
}

TEST(OrderCommands, TheDiscountAddsItsAmountToItsRateOfTheRest) {
    RestaurantOrder order = orderOf(1, 105);
    order.header.discount1 = 10;
    order.header.discountTotal1 = 5;
    const OrderSums sums = orderSums(order, 40);
    EXPECT_DOUBLE_EQ(sums.total, 105);
    EXPECT_DOUBLE_EQ(sums.discount, 15);
    EXPECT_DOUBLE_EQ(sums.remaining, 50);
}

} // namespace
} // namespace kavrel::restaurant
