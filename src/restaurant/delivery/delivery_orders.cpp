// Delivery orders from their creation to their delivery.
#include "restaurant/delivery/delivery_orders.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/orders/order_saving.h"

namespace kavrel::restaurant {
namespace {

/// The address: the chosen one's lines and town, or without one the account's own lines with that town.
const QString deliveryList = R"(
    SELECT O.RECEIPTID, O.ACTID, ISNULL(O.ADDRESSID, 0), ISNULL(O.DELIVERYACTID, 0), A.ACTNAME,
           LTRIM(RTRIM(CASE WHEN G.GLBADDRESSID IS NULL THEN ''
                WHEN G.GLBADDRESSID > 0 THEN ISNULL(G.ADDRESS1, '') + ' ' + ISNULL(G.ADDRESS2, '') + ' ' +
                     ISNULL(G.ADDRESS3, '') + ' ' + ISNULL(G.TOWN, '')
                ELSE ISNULL(A.ADDRESS1, '') + ' ' + ISNULL(A.ADDRESS2, '') + ' ' + ISNULL(A.ADDRESS3, '') + ' ' +
                     ISNULL(G.TOWN, '') END)),
           O.INSERTDATE, O.DUEDATE, O.DELIVERYDATE, ISNULL(O.TOTAL, 0), ISNULL(O.APPROVE2, 0),
           ISNULL(O.PRINTED, 0)
    FROM ORDERS O
    LEFT JOIN GLBADDRESS G ON G.COMPANYID = O.COMPANYID AND G.GLBADDRESSID = O.ADDRESSID
    LEFT JOIN ACT A ON A.COMPANYID = O.COMPANYID AND A.ACTID = O.ACTID
    WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.TRANSCODE = 'PAKET' AND O.STATUS = 2
      AND O.TRANSTYPE = 103 AND %1
    ORDER BY O.RECEIPTID)";

QString stageCondition(DeliveryStage stage) {
    switch (stage) {
    case DeliveryStage::ToDispatch:
        return "O.DUEDATE IS NULL";
    case DeliveryStage::OnTheWay:
        return "O.DUEDATE IS NOT NULL AND O.DELIVERYDATE IS NULL";
    case DeliveryStage::Delivered:
        break;
    }
    return "O.DUEDATE IS NOT NULL AND O.DELIVERYDATE IS NOT NULL";
}

/// Sets the columns of each delivery order in one transaction. The courier's steps (sent, delivered, picked, its
/// slip printed) are noted on the order as they happen, and change neither its lines nor what it moved.
void eachOrder(const std::vector<int>& receiptIds, ColumnValues columns) {
    columns.insert(columns.end(), {{"EDITUSERID", session().UserId}, {"EDITDATE", ServerNow()}});
    Transaction change{db()};
    for (const int id : receiptIds)
        markDocument("ORDERS", id, columns, {{"TRANSCODE", "PAKET"}});
    change.commit();
}

} // namespace

int createDeliveryOrder(int actId, int addressId, int waiter) {
    const auto& s = session();
    if (actId <= 0 || waiter <= 0 ||
        db().scalar("SELECT COUNT(*) FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID", s.CompanyId, actId).toInt() == 0)
        return 0;
    // An order without lines and without a number: its RECEIPTID is its barcode.
    DocumentDraft draft;
    draft.kind = OrderKind;
    draft.origin = DraftOrigin::Restaurant;
    draft.numbered = false;
    draft.header = {{"ACTID", actId},           {"STATUS", OpenOrder},  {"TRANSCODE", "PAKET"},
                    {"TRANSTYPE", OrderKind},   {"EMPLOYEEID", waiter}, {"ADDRESSID", addressId},
                    {"TRANSDATE", ServerNow()}, {"PAYMENTTYPE", 5001}};
    return saveDocument(draft).id;
}

std::vector<DeliveryOrder> deliveryOrders(DeliveryStage stage) {
    const auto& s = session();
    std::vector<DeliveryOrder> orders;
    for (const auto& row : db().select(deliveryList.arg(stageCondition(stage)), s.CompanyId, s.CPeriodId).rows) {
        DeliveryOrder order;
        order.receiptId = row[0].toInt();
        order.actId = row[1].toInt();
        order.addressId = row[2].toInt();
        order.courierId = row[3].toInt();
        order.customer = row[4].toString();
        order.address = row[5].toString();
        order.created = row[6].toDateTime();
        order.dispatched = row[7].toDateTime();
        order.delivered = row[8].toDateTime();
        order.total = row[9].toDouble();
        order.selected = row[10].toBool();
        order.printed = row[11].toBool();
        orders.push_back(order);
    }
    return orders;
}

void dispatchOrders(const std::vector<int>& receiptIds, int courier) {
    eachOrder(receiptIds, {{"DUEDATE", ServerNow()}, {"DELIVERYACTID", courier}});
}

void deliverOrders(const std::vector<int>& receiptIds) { eachOrder(receiptIds, {{"DELIVERYDATE", ServerNow()}}); }

void undoDelivery(int receiptId) { eachOrder({receiptId}, {{"DELIVERYDATE", Value()}}); }

void selectOrder(int receiptId, bool selected) { eachOrder({receiptId}, {{"APPROVE2", selected}}); }

void deleteDeliveryOrder(int receiptId) {
    const auto& s = session();
    Transaction removal{db()};
    const auto rows = db().select(R"(SELECT DUEDATE, DELIVERYDATE FROM ORDERS
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID AND TRANSCODE = 'PAKET')",
                                  s.CompanyId, s.CPeriodId, receiptId)
                          .rows;
    if (rows.empty())
        return;
    if (!rows[0][0].isNull())
        throw Error("Sevk Edilmiş Silemezsiniz!");
    if (!rows[0][1].isNull())
        throw Error("Teslim Edilmiş Silemezsiniz!");
    // An order's number is the company's own in every period, so its payments go whichever period took them.
    for (const char* payments : {"RESTTAHSIL", "RESTTAHSILPARA", "RESTTAHSILURUN"})
        db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND RECEIPTID = :ID").arg(payments), s.CompanyId,
                     receiptId);
    withdrawDocument({.kind = OrderKind, .id = receiptId});
    removal.commit();
}

SlipOrders slipOrders(int courier) {
    const auto& s = session();
    SlipOrders orders;
    for (const auto& row : db().select(R"(SELECT RECEIPTID, ISNULL(PRINTED, 0) FROM ORDERS
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSCODE = 'PAKET' AND STATUS = 2 AND TRANSTYPE = 103
              AND DUEDATE IS NOT NULL AND DELIVERYDATE IS NULL AND DELIVERYACTID = :COURIER AND APPROVE2 = 1
            ORDER BY RECEIPTID)",
                                       s.CompanyId, s.CPeriodId, courier)
                               .rows)
        (row[1].toBool() ? orders.printedBefore : orders.fresh).push_back(row[0].toInt());
    return orders;
}

QString deliverySlipStatement(const std::vector<int>& receiptIds) {
    QStringList ids;
    for (const int id : receiptIds)
        ids << QString::number(id);
    const auto& s = session();
    // Keys and numbers only, so that the print worker can run the statement as it stands.
    return QString(R"(SELECT O.RECEIPTID, A.ACTNAME, ISNULL(A.GSM, '') GSM, ISNULL(O.TOTAL, 0) TOTAL,
            E.EMPLOYEENAME PERSONEL,
            LTRIM(RTRIM(CASE WHEN G.GLBADDRESSID IS NULL THEN ''
                 WHEN G.GLBADDRESSID > 0 THEN ISNULL(G.ADDRESS1, '') + ' ' + ISNULL(G.ADDRESS2, '') + ' ' +
                      ISNULL(G.ADDRESS3, '') + ' ' + ISNULL(G.TOWN, '')
                 ELSE ISNULL(A.ADDRESS1, '') + ' ' + ISNULL(A.ADDRESS2, '') + ' ' + ISNULL(A.ADDRESS3, '') + ' ' +
                      ISNULL(G.TOWN, '') END)) ADRES
        FROM ORDERS O
        LEFT JOIN GLBADDRESS G ON G.COMPANYID = O.COMPANYID AND G.GLBADDRESSID = O.ADDRESSID
        LEFT JOIN ACT A ON A.COMPANYID = O.COMPANYID AND A.ACTID = O.ACTID
        LEFT JOIN EMPLOYEE E ON E.COMPANYID = O.COMPANYID AND E.EMPLOYEEID = O.DELIVERYACTID
        WHERE O.COMPANYID = %1 AND O.CPERIODID = %2 AND O.TRANSCODE = 'PAKET' AND O.RECEIPTID IN (%3)
        ORDER BY O.RECEIPTID)")
        .arg(s.CompanyId)
        .arg(s.CPeriodId)
        .arg(ids.isEmpty() ? QString("0") : ids.join(','));
}

void markSlipPrinted(const std::vector<int>& receiptIds) { eachOrder(receiptIds, {{"PRINTED", 1}, {"APPROVE2", 0}}); }

std::vector<std::pair<QString, int>> couriersOnTheWay() {
    const auto& s = session();
    std::vector<std::pair<QString, int>> list;
    for (const auto& row : db().select(R"(SELECT DISTINCT O.DELIVERYACTID, E.EMPLOYEENAME FROM ORDERS O
            JOIN EMPLOYEE E ON E.COMPANYID = O.COMPANYID AND E.EMPLOYEEID = O.DELIVERYACTID
            WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.TRANSCODE = 'PAKET' AND O.STATUS = 2
              AND O.DUEDATE IS NOT NULL AND O.DELIVERYDATE IS NULL AND ISNULL(O.DELIVERYACTID, 0) <> 0
            ORDER BY O.DELIVERYACTID)",
                                       s.CompanyId, s.CPeriodId)
                               .rows)
        list.emplace_back(row[1].toString(), row[0].toInt());
    return list;
}

std::vector<Courier> couriers() {
    std::vector<Courier> list;
    for (const auto& row : db().select(R"(SELECT EMPLOYEEID, EMPLOYEENAME FROM EMPLOYEE
            WHERE COMPANYID = :CI AND STATUS = 2 AND EMPLOYEETYPE = 1104 ORDER BY EMPLOYEENAME)",
                                       session().CompanyId)
                               .rows)
        list.push_back({row[0].toInt(), row[1].toString()});
    return list;
}

} // namespace kavrel::restaurant
