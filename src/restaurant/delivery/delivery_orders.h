#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

/// Delivery orders: open orders of the delivery group, dispatched with a courier and delivered.
namespace kavrel::restaurant {

inline constexpr const char* DeliveryGroup = "PAKET";

enum class DeliveryStage { ToDispatch, OnTheWay, Delivered };

struct DeliveryOrder {
    int receiptId = 0, actId = 0, addressId = 0, courierId = 0;
    QString customer, address;
    QDateTime created, dispatched, delivered;
    double total = 0;
    bool selected = false; ///< kept in the order row, so that every station sees it
    bool printed = false;
};

/// Opens a delivery order for the customer at the chosen address (0 for none); 0 when the customer is unknown or
/// no waiter is given.
int createDeliveryOrder(int actId, int addressId, int waiter);

/// The open delivery orders at a stage, oldest first, with the address to drive to.
std::vector<DeliveryOrder> deliveryOrders(DeliveryStage stage);

/// Sends the orders out with the courier, marks them delivered, or puts a delivered one on the way again.
void dispatchOrders(const std::vector<int>& receiptIds, int courier);
void deliverOrders(const std::vector<int>& receiptIds);
void undoDelivery(int receiptId);

/// Ticks or unticks an order in the delivery lists.
void selectOrder(int receiptId, bool selected);

/// Deletes a delivery order that has not gone out, with its lines and part payments, in one transaction. Raises
/// "Sevk Edilmiş Silemezsiniz!" or "Teslim Edilmiş Silemezsiniz!" for one that has.
void deleteDeliveryOrder(int receiptId);

/// The ticked orders of a courier on the way, for the delivery slip: those not printed yet, and those printed before.
struct SlipOrders {
    std::vector<int> fresh, printedBefore;
};
SlipOrders slipOrders(int courier);

/// The statement of the delivery slip of the orders, with their customers, addresses and courier; only orders of the
/// current company and period.
QString deliverySlipStatement(const std::vector<int>& receiptIds);

/// The orders of a printed slip are marked printed, and their ticks go.
void markSlipPrinted(const std::vector<int>& receiptIds);

/// The couriers that have orders on the way.
std::vector<std::pair<QString, int>> couriersOnTheWay();

struct Courier {
    int employeeId = 0;
    QString name;
};
/// The company's active couriers, by name.
std::vector<Courier> couriers();

} // namespace kavrel::restaurant
