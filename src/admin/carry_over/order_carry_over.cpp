#include "admin/carry_over/carry_over.h"
#include "core/data/keys.h"
#include "core/data/user_tables.h"
#include "core/log/log.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/sql/significant_digits.h"

#include <algorithm>
#include <cmath>

namespace kavrel::carry_over {
namespace {

constexpr int SalesOrder = 103;
constexpr int Open = 2;

Run::Row rowAt(const sql::Result& result, size_t index) {
    Run::Row row;
    for (size_t column = 0; column < result.columns.size(); ++column)
        row.insert(result.columns[column].name.toUpper(), result.rows[index][column]);
    return row;
}

bool hasColumn(const QString& table, const QString& column) {
    const auto info = db().tableInfo(table);
    if (!info)
        return false;
    for (const sql::Column& each : info->columns)
        if (each.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

/// The columns of a table for a select list whose first column is replaced: "A.F1, A.F2".
QStringList columnsAfterFirst(const QString& table) {
    QStringList names;
    const auto info = db().tableInfo(table);
    for (size_t column = 1; info && column < info->columns.size(); ++column)
        names << "A." + info->columns[column].name;
    return names;
}

/// What an order line has still to deliver: its quantity less what was delivered, without the binary noise of the
/// two, so that a line short in its sixth decimal carries just that, and a delivered sum of 0.1 and 0.7 leaves
/// nothing of a line of 0.8 (the links count a line as delivered within the same twelve digits).
double stillToDeliver(double ordered, double delivered) {
    const double scale = std::max(std::abs(ordered), std::abs(delivered));
    if (scale == 0 || !std::isfinite(scale))
        return ordered - delivered;
    const double step = std::pow(10.0, std::floor(std::log10(scale)) - 12);
    return withoutBinaryNoise(std::round((ordered - delivered) / step) * step);
}

/// A write of user fields that may fail without ending the carry-over; the failure is logged.
void tryWrite(const QString& text, const Values& values) {
    try {
        db().run(text, values);
    } catch (const Error& error) {
        WriteLog("ExFD0003 : " + error.message());
    }
}

} // namespace

void Run::SiparisAktar(int SiparisTipi) {
    const int kind = SiparisTipi;
    const QString header = "ORDERS", lineTable = "ORDERSITEM";
    // Within one company the target period's orders are the copies themselves.
    const sql::Result orders = db().select("SELECT * FROM ORDERS WHERE COMPANYID = :SOURCE AND TRANSTYPE = :KIND AND "
                                           "STATUS = :OPEN AND NOT (COMPANYID = :TARGET AND CPERIODID = :PERIOD) "
                                           "ORDER BY RECEIPTID",
                                           periods.KSirket, kind, Open, periods.HSirket, periods.HDonem);
    listener.begin({}, int(orders.rows.size()));
    // The user-defined detail rows of every transferred order of the kind that has none in the target yet, under
    // its new id; so it can run after each order without doubling rows.
    const auto CopyOrderDetailTable = [&](const QString& base) {
        const QString detailTable = base + "_" + QString::number(kind);
        if (!db().tableInfo(detailTable))
            return;
        const QString key = db().tableInfo(detailTable)->columns.front().name;
        tryWrite(
            "INSERT INTO " + detailTable + " SELECT B.TRANSFERID" +
                (columnsAfterFirst(detailTable).isEmpty() ? "" : ", " + columnsAfterFirst(detailTable).join(", ")) +
                " FROM " + detailTable + " A JOIN COMTRANSIDVALUE B ON B.SENDID = A." + key +
                " WHERE B.TBLNAME = 'ORDERS' AND B.SENDCOMPANYID = :SOURCE AND B.TRANSFERCOMPANYID = :TARGET "
                "AND B.TRANSTYPE = :KIND AND B.TRANSFERID NOT IN (SELECT " +
                key + " FROM " + detailTable + ")",
            {periods.KSirket, periods.HSirket, kind});
    };
    const QString sourceFields = QString("USRVE_ORDERSITEM_%1_%2").arg(kind).arg(periods.KSirket);
    const QString targetFields = QString("USRVE_ORDERSITEM_%1_%2").arg(kind).arg(periods.HSirket);
    const bool lineFields = db().tableInfo(sourceFields) && FirmaTanimliTabloOlustur(sourceFields, targetFields);
    const bool configured = kind == SalesOrder && db().tableInfo("PPROCONFITEMORD");
    int carried = 0;
    for (size_t index = 0; index < orders.rows.size() && !StopProcceses; ++index) {
        Row order = rowAt(orders, index);
        listener.advance(order["RECEIPTNO"].toString());
        const int sourceId = order["RECEIPTID"].toInt();
        if (registered(header, sourceId, kind))
            continue;
        const sql::Result lines = db().select("SELECT * FROM ORDERSITEM WHERE COMPANYID = :SOURCE AND RECEIPTID = :ID "
                                              "AND STATUS = :OPEN ORDER BY ITEMNO",
                                              periods.KSirket, sourceId, Open);
        const int id = GetMaxId(header, "RECEIPTID");
        order.insert("COMPANYID", periods.HSirket);
        order.insert("CPERIODID", periods.HDonem);
        order.insert("ACTID", GetYeniKartId("ACT", order["ACTID"].toInt()));
        order.insert("RECEIPTID", id);
        insert(header, {order});
        registerCopy(header, "RECEIPTID", sourceId, id, kind);

        CopyOrderDetailTable("USRVE_ORDERSDTL");

        std::vector<Row> copies;
        for (size_t row = 0; row < lines.rows.size(); ++row) {
            Row line = rowAt(lines, row);
            line.insert("COMPANYID", periods.HSirket);
            line.insert("CPERIODID", periods.HDonem);
            line.insert("RECEIPTID", id);
            if (line.contains("ACTIONCODE")) {
                if (line["STOCKID"].toInt() >= 1)
                    line.insert("ACTIONCODE", "STOCK");
                else if (line.value("EXPREVID").toInt() >= 1)
                    line.insert("ACTIONCODE", "EXPREV");
                else if (line.value("FIXTUREID").toInt() > 0)
                    line.insert("ACTIONCODE", "FIXTURE");
            }
            line.insert("STOCKID", GetYeniKartId("STOCK", line["STOCKID"].toInt()));
            if (line.value("EXPREVID").toInt() != 0)
                line.insert("EXPREVID", GetYeniKartId("EXPREV", line["EXPREVID"].toInt()));
            if (line.value("FIXTUREID").toInt() != 0)
                line.insert("FIXTUREID", GetYeniKartId("FIXTURE", line["FIXTUREID"].toInt()));
            // What is still to deliver; the other units in proportion.
            const double ordered = line["QUANTITY"].toDouble();
            const double remaining = stillToDeliver(ordered, line.value("DQUANTITY").toDouble());
            for (const char* unit : {"QUANTITY2", "QUANTITY3"}) {
                const double scaled = ordered != 0 ? line.value(unit).toDouble() * remaining / ordered : 0;
                line.insert(unit, std::isfinite(scaled) ? withoutBinaryNoise(scaled) : 0);
            }
            line.insert("QUANTITY", remaining);
            line.insert("DQUANTITY", 0);
            const int itemNo = line["ITEMNO"].toInt();
            if (lineFields) {
                tryWrite("DELETE FROM " + targetFields + " WHERE RECEIPTID = :ID AND ITEMNO = :ITEM", {id, itemNo});
                tryWrite("INSERT INTO " + targetFields + " SELECT :ID" +
                             (columnsAfterFirst(targetFields).isEmpty()
                                  ? ""
                                  : ", " + columnsAfterFirst(targetFields).join(", ")) +
                             " FROM " + sourceFields + " A WHERE A.RECEIPTID = :OLD AND A.ITEMNO = :ITEM",
                         {id, sourceId, itemNo});
            }
            if (configured) {
                for (const QString table : {"PPROCONFITEMORD", "PPROCONFVALUES"}) {
                    if (!db().tableInfo(table))
                        continue;
                    const sql::Result rows = db().select("SELECT * FROM " + table +
                                                             " WHERE COMPANYID = :SOURCE AND ORDERSID = :ID AND "
                                                             "ORDERSITEMNO = :ITEM",
                                                         periods.KSirket, sourceId, itemNo);
                    std::vector<Row> configuration;
                    for (size_t each = 0; each < rows.rows.size(); ++each) {
                        Row copy = rowAt(rows, each);
                        copy.insert("COMPANYID", periods.HSirket);
                        copy.insert("ORDERSID", id);
                        configuration.push_back(std::move(copy));
                    }
                    insert(table, configuration);
                }
            }
            copies.push_back(std::move(line));
        }
        insert(lineTable, copies);
        ++carried;
    }
    note(QString("ORDERS %1: %2 belge").arg(kind).arg(carried));
}

void Run::TeklifAktar(int kind) {
    const QString header = kind == 111 ? "SALESOFFER" : "PURCHOFFER", lineTable = header + "ITEM";
    const sql::Result offers = db().select("SELECT * FROM " + header +
                                               " WHERE COMPANYID = :SOURCE AND TRANSTYPE = :KIND AND STATUS = :OPEN "
                                               "AND NOT (COMPANYID = :TARGET AND CPERIODID = :PERIOD) ORDER BY "
                                               "RECEIPTID",
                                           periods.KSirket, kind, Open, periods.HSirket, periods.HDonem);
    listener.begin({}, int(offers.rows.size()));
    const bool hasStock = hasColumn(lineTable, "STOCKID"), hasExpense = hasColumn(lineTable, "EXPREVID");
    int carried = 0;
    for (size_t index = 0; index < offers.rows.size() && !StopProcceses; ++index) {
        Row offer = rowAt(offers, index);
        listener.advance(offer["RECEIPTNO"].toString());
        const int sourceId = offer["RECEIPTID"].toInt();
        if (registered(header, sourceId, kind))
            continue;
        const sql::Result lines = db().select("SELECT * FROM " + lineTable +
                                                  " WHERE COMPANYID = :SOURCE AND RECEIPTID = :ID AND STATUS = :OPEN "
                                                  "ORDER BY ITEMNO",
                                              periods.KSirket, sourceId, Open);
        const int id = GetMaxId(header, "RECEIPTID");
        offer.insert("COMPANYID", periods.HSirket);
        offer.insert("CPERIODID", periods.HDonem);
        offer.insert("ACTID", GetYeniKartId("ACT", offer["ACTID"].toInt()));
        offer.insert("RECEIPTID", id);
        insert(header, {offer});
        registerCopy(header, "RECEIPTID", sourceId, id, kind);
        std::vector<Row> copies;
        for (size_t row = 0; row < lines.rows.size(); ++row) {
            Row line = rowAt(lines, row);
            line.insert("COMPANYID", periods.HSirket);
            line.insert("CPERIODID", periods.HDonem);
            line.insert("RECEIPTID", id);
            if (line.contains("ACTIONCODE")) {
                if (hasStock) {
                    if (line["STOCKID"].toInt() > 0)
                        line.insert("ACTIONCODE", "STOCK");
                } else if (hasExpense) {
                    if (line["EXPREVID"].toInt() > 0)
                        line.insert("ACTIONCODE", "EXPREV");
                } else if (line.value("FIXTUREID").toInt() > 0) {
                    line.insert("ACTIONCODE", "FIXTURE");
                }
            }
            if (hasStock)
                line.insert("STOCKID", GetYeniKartId("STOCK", line["STOCKID"].toInt()));
            if (line.value("EXPREVID").toInt() > 0)
                line.insert("EXPREVID", GetYeniKartId("EXPREV", line["EXPREVID"].toInt()));
            if (line.value("FIXTUREID").toInt() > 0)
                line.insert("FIXTUREID", GetYeniKartId("FIXTURE", line["FIXTUREID"].toInt()));
            line.insert("DQUANTITY", 0);
            copies.push_back(std::move(line));
        }
        insert(lineTable, copies);
        ++carried;
    }
    note(QString("%1 %2: %3 belge").arg(header).arg(kind).arg(carried));
}

} // namespace kavrel::carry_over
