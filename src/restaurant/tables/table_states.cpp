// The states of the restaurant's tables, from their open orders.
#include "restaurant/tables/table_states.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "restaurant/orders/order_saving.h"

#include <QLocale>

#include <algorithm>
#include <map>

namespace kavrel::restaurant {
namespace {

/// Every table of the company, and the accounts that have an open delivery order, in the delivery group.
const QString tablesOf = R"(
    SELECT ACTID, ACTNO, ACTNAME, GROUPCODE FROM ACT WHERE COMPANYID = :CI AND SPECCODE4 = 'MASA'
    UNION
    SELECT DISTINCT A.ACTID, A.ACTNO, A.ACTNAME, O.TRANSCODE FROM ORDERS O
    JOIN ACT A ON A.COMPANYID = O.COMPANYID AND A.ACTID = O.ACTID
    WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.TRANSCODE = 'PAKET' AND O.STATUS = 2
      AND O.TRANSTYPE = 103)";

/// The open orders, with what the map shows of each: the bill printed, part payments, the waiter.
const QString openOrdersOf = R"(
    SELECT O.ACTID, O.RECEIPTID, O.DESCRIPTION, O.DESCRIPTION1, O.TRANSCODE, ISNULL(O.TOTAL, 0),
           O.INSERTDATE, ISNULL(O.EDITDATE, O.INSERTDATE), E.EMPLOYEENAME,
           (SELECT COUNT(*) FROM REPORTHISTORY H WHERE H.COMPANYID = O.COMPANYID AND H.MASTERKEYVALUE = O.RECEIPTID
              AND H.REPORTNAME = 'Adisyon.fr3'),
           (SELECT COUNT(*) FROM RESTTAHSILPARA P WHERE P.COMPANYID = O.COMPANYID AND P.CPERIODID = O.CPERIODID
              AND P.TRANSTYPE = 103 AND P.RECEIPTID = O.RECEIPTID)
    FROM ORDERS O LEFT JOIN EMPLOYEE E ON E.COMPANYID = O.COMPANYID AND E.EMPLOYEEID = O.EMPLOYEEID
    WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.STATUS = 2 AND O.TRANSTYPE = 103
    ORDER BY O.ACTID, O.RECEIPTID)";

bool inGroup(const QString& code, const QString& group) { return group == "%" || code == group; }

void addOrder(TableState& table, const Values& order, bool first) {
    const bool reserved = order[2].toString() == ReservedText;
    if (reserved) {
        if (table.kind == TableKind::Free)
            table.kind = TableKind::Reserved;
        table.reservationNote = order[3].toString();
        return;
    }
    const bool wasOccupied = table.kind == TableKind::Occupied;
    table.kind = TableKind::Occupied;
    table.severalOrders = wasOccupied;
    table.total += order[5].toDouble();
    const QDateTime opened = order[6].toDateTime(), changed = order[7].toDateTime();
    if (!wasOccupied || opened < table.opened)
        table.opened = opened;
    if (!wasOccupied || changed > table.changed)
        table.changed = changed;
    const QString waiter = order[8].toString();
    if (!waiter.isEmpty() && (table.waiter.isEmpty() || waiter < table.waiter))
        table.waiter = waiter;
    if (first) {
        table.guests = order[4].toString() == "PAKET" ? QString() : order[4].toString();
        table.billPrinted = order[9].toInt() > 0;
    }
    table.partPaid = table.partPaid || order[10].toInt() > 0;
}

} // namespace

QString money(double amount) {
    QLocale turkish(QLocale::Turkish);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(amount, 'f', 2) + " TL";
}

int minutesPart(const QDateTime& from, const QDateTime& to) {
    const qint64 seconds = std::max<qint64>(from.secsTo(to), 0);
    return int(seconds / 60 % 60);
}

QString elapsedText(const QDateTime& from, const QDateTime& to) {
    const qint64 minutes = std::max<qint64>(from.secsTo(to), 0) / 60;
    QStringList parts;
    if (const qint64 days = minutes / 1440)
        parts << QString::number(days) + " g";
    if (const qint64 hours = minutes / 60 % 24)
        parts << QString::number(hours) + " sa";
    if (const qint64 rest = minutes % 60)
        parts << QString::number(rest) + " dk";
    return parts.join(' ');
}

QString occupiedLabel(const TableState& table, const QDateTime& now) {
    QString text = elapsedText(table.opened, now) + "\n";
    if (!table.guests.isEmpty())
        text += table.guests + " Kişi\n";
    return text + money(table.total) + "\n" + table.waiter + "\n" + table.note;
}

TableMap readTableMap(const QString& group, int waitMinutes, const QDateTime& now) {
    const auto& s = session();
    TableMap map;
    std::map<int, size_t> byAccount;
    for (const auto& row : db().select(tablesOf + " ORDER BY ACTNO", s.CompanyId, s.CPeriodId).rows) {
        TableState table;
        table.actId = row[0].toInt();
        table.actNo = row[1].toString();
        table.actName = row[2].toString();
        table.groupCode = row[3].toString();
        byAccount[table.actId] = map.tables.size();
        map.tables.push_back(table);
    }
    for (const auto& row : db().select("SELECT ACTID, DESCRIPTION FROM ACT WHERE COMPANYID = :CI AND SPECCODE4 = "
                                       "'MASA'",
                                       s.CompanyId)
                               .rows)
        if (const auto found = byAccount.find(row[0].toInt()); found != byAccount.end())
            map.tables[found->second].note = row[1].toString();
    int previous = 0;
    for (const auto& order : db().select(openOrdersOf, s.CompanyId, s.CPeriodId).rows) {
        const auto found = byAccount.find(order[0].toInt());
        if (found == byAccount.end())
            continue;
        addOrder(map.tables[found->second], order, order[0].toInt() != previous);
        previous = order[0].toInt();
    }
    std::vector<TableState> shown;
    for (TableState& table : map.tables) {
        table.waiting =
            table.kind == TableKind::Occupied && waitMinutes >= 1 && minutesPart(table.changed, now) >= waitMinutes;
        const bool occupied = table.kind == TableKind::Occupied;
        map.totals.allFree += table.kind == TableKind::Free;
        map.totals.occupied += occupied;
        map.totals.total += occupied ? table.total : 0;
        if (!inGroup(table.groupCode, group))
            continue;
        map.totals.groupFree += table.kind == TableKind::Free;
        map.totals.groupOccupied += occupied;
        map.totals.groupReserved += table.kind == TableKind::Reserved;
        map.totals.groupTotal += occupied ? table.total : 0;
        shown.push_back(table);
    }
    map.tables = std::move(shown);
    return map;
}

std::vector<BoxPlace> boxGrid(int count, int containerWidth, int width, int height, int gap) {
    const int columns = std::max(1, containerWidth / (width + gap));
    std::vector<BoxPlace> places;
    for (int n = 0; n < count; ++n) {
        const int column = n % columns, row = n / columns;
        places.push_back({column * width + (column + 1) * gap, height * row + (row + 1) * gap});
    }
    return places;
}

} // namespace kavrel::restaurant
