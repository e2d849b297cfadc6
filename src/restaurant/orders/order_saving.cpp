// Saving a restaurant order and loading it back.
#include "restaurant/orders/order_saving.h"

#include "core/documents/receipt_types.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/orders/scale_files.h"

#include <QSet>

#include <cmath>
#include <map>

namespace kavrel::restaurant {
namespace {

const QString savingFailed = "Entegrasyon Sırasında Hata Oluştu. Tekrar deneyiniz.\rHata : ";

/// A restaurant's order, at a table or for delivery, moves no stock and no account: its bill does.
const KindRulesRegistration restaurantOrders{{
    .kinds = {OrderKind},
    .posting = [](const DocumentDraft& draft) -> std::optional<PostingMode> {
        if (draft.origin != DraftOrigin::Restaurant)
            return std::nullopt;
        return PostingMode::None;
    },
}};

double toKurus(double amount) { return std::round(std::abs(amount) * 100 + 1e-9) / 100 * (amount < 0 ? -1 : 1); }

/// Whole numbers, since a kitchen counts portions: 1 and 1,25 are the same order.
bool sameQuantity(double saved, double current) { return std::round(saved) == std::round(current); }

struct SavedLine {
    int itemNo;
    double quantity;
};

std::vector<SavedLine> savedLines(int receiptId) {
    const auto& s = session();
    std::vector<SavedLine> saved;
    for (const auto& row : db().select(R"(SELECT ITEMNO, QUANTITY FROM ORDERSITEM
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID ORDER BY OPERID2)",
                                       s.CompanyId, s.CPeriodId, receiptId)
                               .rows)
        saved.push_back({row[0].toInt(), row[1].toDouble()});
    return saved;
}

/// Copies a saved line into the archive of removed and changed lines; `quantity` replaces its own when given.
void archive(int receiptId, int itemNo, int actId, std::optional<double> quantity) {
    auto& connection = db();
    static QString columns;
    if (columns.isEmpty()) {
        QSet<QString> lines;
        for (const auto& column : connection.tableInfo("ORDERSITEM")->columns)
            lines.insert(column.name.toUpper());
        QStringList common;
        for (const auto& column : connection.tableInfo("DORDERSITEM")->columns)
            if (lines.contains(column.name.toUpper()))
                common << column.name;
        columns = common.join(", ");
    }
    const auto& s = session();
    connection.execute("INSERT INTO DORDERSITEM (" + columns + ") SELECT " + columns + R"( FROM ORDERSITEM
        WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID AND ITEMNO = :NO)",
                       s.CompanyId, s.CPeriodId, receiptId, itemNo);
    connection.execute(R"(UPDATE DORDERSITEM SET ACTID = :ACTID, QUANTITY = ISNULL(:QTY, QUANTITY),
            INSERTDATE = GETDATE(), INSERTUSERID = :USERID
        WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID AND ITEMNO = :NO)",
                       actId, quantity ? Value(*quantity) : Value(), s.UserId, s.CompanyId, s.CPeriodId, receiptId,
                       itemNo);
}

/// Archives what changed since the last save, and tells whether the kitchen has anything new.
bool archiveChanges(const RestaurantOrder& order) {
    std::map<int, const OrderLine*> current;
    for (const OrderLine& line : order.lines())
        current[line.itemNo] = &line;
    bool changed = false;
    QSet<int> saved;
    for (const SavedLine& line : savedLines(order.header.siparisId)) {
        saved.insert(line.itemNo);
        const auto found = current.find(line.itemNo);
        if (found == current.end()) {
            archive(order.header.siparisId, line.itemNo, order.header.actId, std::nullopt);
            changed = true;
        } else if (!sameQuantity(line.quantity, found->second->quantity)) {
            archive(order.header.siparisId, line.itemNo, order.header.actId, line.quantity - found->second->quantity);
            changed = true;
        }
    }
    for (const OrderLine& line : order.lines())
        changed = changed || !saved.contains(line.itemNo);
    return changed;
}

double salesVat(int stockId) {
    return db()
        .scalar("SELECT VATSALES FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID", session().CompanyId, stockId)
        .toDouble();
}

int cashOfType(int receiptType) {
    if (receiptType <= 0)
        return 0;
    return db()
        .scalar("SELECT CASHID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND DOCUMENTTYPEID = :ID", session().CompanyId,
                receiptType)
        .toInt();
}

/// The header's columns that every save of the order sets; the totals are the document save's.
Record headerOf(const OrderHeader& header) {
    const QDate day = header.transDate.date();
    return {{"ACTID", header.actId},
            {"DESCRIPTION", header.reserve ? QString(ReservedText) : header.description},
            {"DESCRIPTION1", header.description1},
            {"DESCRIPTION2", header.description2},
            {"TRANSCODE", header.transCode},
            {"TRANSTYPE", OrderKind},
            {"PAYMENTTYPE", 5001},
            {"TRANSDATE", day},
            {"CURRDATE", day},
            {"CURRCODE", session().SystemDoviz},
            {"CURREXC", 1},
            {"DISCOUNT1", header.discount1},
            {"DISCOUNTTOTAL1", header.discountTotal1},
            {"STATUS", OpenOrder}};
}

/// The lines in their display order, an option naming its main line by DSGNID, each at its position in OPERID2. The
/// amounts without VAT are the totals' own.
std::vector<Record> linesOf(const RestaurantOrder& order, const QDateTime& now) {
    const QString currency = session().SystemDoviz;
    const QDate day = order.header.transDate.date();
    std::vector<Record> lines;
    int mainItemNo = 0;
    for (const OrderLine* line : order.displayOrder()) {
        if (!line->isOption())
            mainItemNo = line->itemNo;
        const double vat = salesVat(line->stockId);
        lines.push_back({{"ITEMNO", line->itemNo},
                         {"DSGNID", line->isOption() ? mainItemNo : 0},
                         {"STOCKID", line->stockId},
                         {"DESCRIPTION", line->description.isEmpty() ? line->stockName : line->description},
                         {"QUANTITY", line->quantity},
                         {"GRADEID", line->gradeId},
                         {"UNITID", line->unitId},
                         {"PRICE", line->price},
                         {"TOTAL", toKurus(line->total)},
                         {"DEPOTID", line->depotId},
                         {"EMPLOYEEID", line->employeeId},
                         {"GROUPCODE", line->groupCode},
                         {"DESCRIPTION2", line->description2},
                         {"CURRCODE", currency},
                         {"CURRDATE", day},
                         {"CURREXC", 1},
                         {"VAT", vat},
                         {"VATINOUT", 1},
                         {"NETPRICE", vat > 0 ? line->price / ((vat + 100) / 100) : line->price},
                         {"GLBALERTID", line->glbAlertId},
                         {"DQUANTITY", line->dQuantity},
                         {"OPERID1", line->operId1},
                         {"OPERID2", int(lines.size())},
                         {"STATUS", OpenOrder},
                         {"IKRAM", line->ikram},
                         {"DELIVERYDATE", now},
                         {"INSERTDATE", day}});
    }
    return lines;
}

SavedDocument storeOrder(const RestaurantOrder& order) {
    const int stored = order.header.siparisId;
    // The stored order's type, or none when it is not stored.
    const Value storedType = stored > 0 ? db().scalar(R"(SELECT ISNULL(RECEIPTTYPE, 0) FROM ORDERS
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID)",
                                                      session().CompanyId, session().CPeriodId, stored)
                                        : Value();
    const bool exists = !storedType.isNull();
    const QDateTime now = ServerNow();
    DocumentDraft draft;
    draft.kind = OrderKind;
    draft.origin = DraftOrigin::Restaurant;
    draft.header = headerOf(order.header);
    draft.lines = linesOf(order, now);
    if (exists) {
        // A stored order keeps its type, number and waiter, and a delivery order its address and no number; its cash
        // box is its type's as it is now.
        draft.id = stored;
        draft.numbered = false;
        draft.header.set("CASHID", cashOfType(storedType.toInt()));
    } else {
        const int receiptType = GetDefaultReceiptType(OrderKind);
        draft.header.set("RECEIPTTYPE", receiptType)
            .set("EMPLOYEEID", order.header.employeeId)
            .set("DELIVERYDATE", now)
            .set("CASHID", cashOfType(receiptType));
    }
    return saveDocument(draft);
}

} // namespace

int writeOrder(const RestaurantOrder& order) { return storeOrder(order).id; }

SavedOrder saveOrder(RestaurantOrder& order, int activeWaiter, bool newTicket) {
    RestaurantOrder written = order;
    for (OrderLine& line : written.lines()) {
        written.post(line);
        if (line.employeeId == 0)
            line.employeeId = activeWaiter;
    }
    if (written.header.employeeId < 1)
        written.header.employeeId = activeWaiter;
    SavedOrder outcome;
    outcome.newTicket = newTicket || written.header.siparisId == 0 || written.header.transCode == "PAKET";
    SavedDocument stored;
    try {
        Transaction save{db()};
        if (!outcome.newTicket)
            outcome.linesChanged = archiveChanges(written);
        else
            outcome.linesChanged = !written.lines().empty();
        stored = storeOrder(written);
        written.header.siparisId = stored.id;
        save.commit();
    } catch (const std::exception& error) {
        throw Error(savingFailed + QString::fromUtf8(error.what()));
    }
    // The company's procedure of its orders follows, as for every stored document; its failure is logged.
    afterDocumentCommit(stored);
    // Only a committed save changes what the window holds.
    order = std::move(written);
    for (OrderLine& line : order.lines())
        line.oldQty = line.quantity;
    // The scale's files go only once their lines are in the database.
    deleteScaleFiles(order.OkutulanBarkod, scaleFolder());
    return outcome;
}

void removeEmptiedOrder(int receiptId, int actId) {
    const auto& s = session();
    Transaction removal{db()};
    for (const auto& row : db().select(R"(SELECT ITEMNO FROM ORDERSITEM WHERE COMPANYID = :CI AND CPERIODID = :CPI
            AND RECEIPTID = :ID ORDER BY ITEMNO)",
                                       s.CompanyId, s.CPeriodId, receiptId)
                               .rows)
        archive(receiptId, row[0].toInt(), actId, std::nullopt);
    for (const char* payments : {"RESTTAHSIL", "RESTTAHSILPARA", "RESTTAHSILURUN"})
        db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND RECEIPTID = :ID").arg(payments), s.CompanyId,
                     receiptId);
    withdrawDocument({.kind = OrderKind, .id = receiptId});
    db().execute(R"(DELETE FROM REPORTHISTORY WHERE COMPANYID = :CI AND REPORTNAME = 'Adisyon.fr3'
                    AND MASTERKEYVALUE = :ID)",
                 s.CompanyId, receiptId);
    removal.commit();
}

std::pair<int, int> orderOfBill(const QString& typed) {
    bool number = false;
    const int receiptId = typed.trimmed().toInt(&number);
    const int actId = number ? db().scalar(R"(SELECT ACTID FROM ORDERS WHERE COMPANYID = :CI AND CPERIODID = :CPI
                                       AND RECEIPTID = :ID)",
                                           session().CompanyId, session().CPeriodId, receiptId)
                                   .toInt()
                             : 0;
    if (actId == 0)
        throw Error("Adisyon Fişine Ulaşılamadı");
    return {actId, receiptId};
}

std::vector<int> openOrders(int actId) {
    const auto& s = session();
    std::vector<int> ids;
    for (const auto& row : db().select(R"(SELECT RECEIPTID FROM ORDERS WHERE COMPANYID = :CI AND CPERIODID = :CPI
            AND ACTID = :ACTID AND STATUS = :STATUS AND TRANSTYPE = :KIND ORDER BY RECEIPTID)",
                                       s.CompanyId, s.CPeriodId, actId, OpenOrder, OrderKind)
                               .rows)
        ids.push_back(row[0].toInt());
    return ids;
}

bool loadOrder(RestaurantOrder& order, int receiptId) {
    const auto& s = session();
    const auto header = db().select(R"(SELECT ACTID, EMPLOYEEID, DESCRIPTION, DESCRIPTION1, DESCRIPTION2, TRANSCODE,
            TRANSDATE, DISCOUNT1, DISCOUNTTOTAL1, ADDRESSID
        FROM ORDERS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID)",
                                    s.CompanyId, s.CPeriodId, receiptId);
    if (header.rows.empty())
        return false;
    const auto& h = header.rows.front();
    order.clear();
    order.header.siparisId = receiptId;
    order.header.actId = h[0].toInt();
    order.header.employeeId = h[1].toInt();
    order.header.description = h[2].toString();
    order.header.description1 = h[3].toString();
    order.header.description2 = h[4].toString();
    order.header.transCode = h[5].toString();
    order.header.transDate = h[6].isNull() ? QDateTime::currentDateTime() : h[6].toDateTime();
    order.header.discount1 = h[7].toDouble();
    order.header.discountTotal1 = h[8].toDouble();
    order.header.deliveryAddressId = h[9].toInt();
    order.header.reserve = order.header.description == ReservedText;

    const auto lines = db().select(R"(SELECT O.ITEMNO, O.DSGNID, O.STOCKID, S.STOCKNAME, O.DESCRIPTION, O.DESCRIPTION2,
            O.QUANTITY, O.PRICE, O.TOTAL, O.UNITID, O.GRADEID, O.DEPOTID, O.EMPLOYEEID, E.EMPLOYEENAME, O.GROUPCODE,
            O.OPERID1, O.GLBALERTID, O.DQUANTITY, O.IKRAM
        FROM ORDERSITEM O
        LEFT JOIN STOCK S ON S.COMPANYID = O.COMPANYID AND S.STOCKID = O.STOCKID
        LEFT JOIN EMPLOYEE E ON E.COMPANYID = O.COMPANYID AND E.EMPLOYEEID = O.EMPLOYEEID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID = :ID ORDER BY O.OPERID2)",
                                   s.CompanyId, s.CPeriodId, receiptId);
    // The database links an option to its main line's number, the window to its display group.
    std::map<int, int> groupOfItem;
    int group = 0, highest = 0;
    for (const auto& row : lines.rows) {
        OrderLine line;
        line.itemNo = row[0].toInt();
        const int mainItemNo = row[1].toInt();
        line.stockId = row[2].toInt();
        line.stockName = row[3].toString();
        line.description = row[4].toString();
        line.description2 = row[5].toString();
        line.quantity = line.oldQty = row[6].toDouble();
        line.price = row[7].toDouble();
        line.total = row[8].toDouble();
        line.unitId = row[9].toInt();
        line.gradeId = row[10].toInt();
        line.depotId = row[11].toInt();
        line.employeeId = row[12].toInt();
        line.employeeName = row[13].toString();
        line.groupCode = row[14].toString();
        line.operId1 = row[15].toInt();
        line.glbAlertId = row[16].toInt();
        line.dQuantity = row[17].toDouble();
        line.ikram = row[18].toInt() != 0;
        if (mainItemNo == 0) {
            line.siraNo = ++group;
            groupOfItem[line.itemNo] = group;
        } else {
            const auto main = groupOfItem.find(mainItemNo);
            line.siraNo = main != groupOfItem.end() ? main->second : ++group;
            line.dsgnId = line.siraNo;
        }
        highest = std::max(highest, line.itemNo);
        order.lines().push_back(line);
    }
    order.setLastItemNo(highest);
    order.setLastGroup(group);
    return true;
}

} // namespace kavrel::restaurant
