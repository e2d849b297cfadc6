#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

/// What the table map shows of each table, read from the open orders.
namespace kavrel::restaurant {

enum class TableKind { Free, Occupied, Reserved };

struct TableState {
    int actId = 0;
    QString actNo, actName, groupCode;
    TableKind kind = TableKind::Free;
    bool severalOrders = false; ///< more than one open order: the time label takes the highlight colour
    bool billPrinted = false;
    bool partPaid = false; ///< shown over a printed bill
    bool waiting = false;  ///< the order has not changed for the waiting time
    double total = 0;      ///< of all its open orders
    QString waiter, note, guests;
    QString reservationNote;
    QDateTime opened, changed;
};

struct MapTotals {
    int allFree = 0, occupied = 0;
    double total = 0;
    int groupFree = 0, groupOccupied = 0, groupReserved = 0;
    double groupTotal = 0;
};

struct TableMap {
    std::vector<TableState> tables; ///< by table number
    MapTotals totals;
};

/// The tables of the group (`%` for all), with their states as of `now` on the server's clock. A table waits when
/// `waitMinutes` is at least 1 and the minutes part of the time since its last change has reached it.
TableMap readTableMap(const QString& group, int waitMinutes, const QDateTime& now);

/// The minutes field of a duration split into days, hours, minutes and seconds: 65 minutes give 5.
int minutesPart(const QDateTime& from, const QDateTime& to);

/// "1 g 2 sa 5 dk", parts that are 0 left out; empty under a minute.
QString elapsedText(const QDateTime& from, const QDateTime& to);

/// An amount as the restaurant's screens show it: "1234,50 TL", without a thousands separator.
QString money(double amount);

/// The time label of an occupied table: time open, guests, total, waiter and the table's note, a line each.
QString occupiedLabel(const TableState& table, const QDateTime& now);

/// The place of the n-th box (from 1) in a container, `gap` pixels apart; at least one column.
struct BoxPlace {
    int left = 0, top = 0;
};
std::vector<BoxPlace> boxGrid(int count, int containerWidth, int width, int height, int gap = 8);

} // namespace kavrel::restaurant
