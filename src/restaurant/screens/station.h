#pragma once

#include "restaurant/devices/customer_display.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/printing/restaurant_printing.h"

/// What the restaurant's main window does with the settings and devices of its workstation: kitchen tickets after a
/// save, the bill, and the payment.
namespace kavrel::restaurant {

struct RestaurantStation {
    bool YazarKasaKullan = false;  ///< a fiscal register is attached
    bool usePrintServer = false;   ///< prints are queued for the print worker
    bool KartliSistem = false;     ///< guests pay from the credit of their account card
    bool AdisyonSorma = false;     ///< kitchen tickets print without asking
    bool PersonelFromRFID = false; ///< the waiter chooser reads a card
    bool PersonelSecilsin = false; ///< the waiter is asked for at the first product of an order
    CustomerDisplay display;

    /// Reads the settings and opens the customer display.
    void read();
};

/// The waiter or courier of an order: chosen when `choose` is set or the workstation asks for the waiter, else the
/// employee of the logged-in user; 0 when the choice is cancelled.
int GetPersonelPage(const RestaurantStation& station, bool choose, int employeeType);

/// The warning when the user has no employee to take orders as, with where one is linked.
QString noEmployeeText();

/// Saves the order and, once it is committed, prints the kitchen tickets of what changed. A failed save raises and
/// prints nothing.
SavedOrder saveAndPrintTickets(RestaurantStation& station, RestaurantOrder& order, int waiter);

/// "Hesap Yaz": saves the order, prints its bill and records it.
void printOrderBill(RestaurantStation& station, RestaurantOrder& order, int waiter);

/// "TAHSİL ET": saves the order, shows its total on the display and opens the payment; true when it was invoiced.
bool payOrder(RestaurantStation& station, RestaurantOrder& order, int waiter);

} // namespace kavrel::restaurant
