#pragma once

#include "restaurant/orders/restaurant_order.h"

/// The commands that change an order's lines and totals: treats, discounts, surcharges and half portions.
namespace kavrel::restaurant {

/// Treats `quantity` units of the line at `index`, at most all of it: a line with units left keeps them and the
/// treated units become a line of their own, free of charge. False for a line that is free already.
bool treat(RestaurantOrder& order, int index, double quantity);

/// A discount of the whole order, as an amount or, with `asRate`, per cent; the other kind keeps its value.
void applyDiscount(RestaurantOrder& order, double value, bool asRate);

/// A surcharge line without a product: the amount, or with `asRate` that share of the lines' total, in kuruş.
/// Nothing for a value that is not above 0.
void addSurcharge(RestaurantOrder& order, double value, bool asRate, const QString& description);

/// What the quantity pad gives: a quantity to set or, with `add`, to add; or with `asPrice` a price, with `asAmount`
/// an amount, that the line takes.
struct TypedQuantity {
    double quantity = 0, amount = 0;
    bool asAmount = false, asPrice = false, add = false;
};
/// An amount on a line without price and quantity makes a single unit of that price.
void typeQuantity(OrderLine& line, const TypedQuantity& typed);

/// The half portion of the line's product: one unit more on the line of `half` (a new line when there is none), at its
/// price when that line has none; the line of the full portion goes when it held a single unit. Answers the index of
/// the half portion's line.
struct Portion {
    int stockId = 0;
    QString name, groupCode;
    int unitId = 0;
    double price = 0;
};
int halfPortion(RestaurantOrder& order, int index, const Portion& half);

/// What the order panel shows: the lines' total, the discount of the header, and what is left after the payments.
struct OrderSums {
    double total = 0, discount = 0, remaining = 0;
};
OrderSums orderSums(const RestaurantOrder& order, double paid);

} // namespace kavrel::restaurant
