// What deliveries use up of the stock that sales orders reserved, and how far a delivery may stray from its order.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "platform/data/query.h"
#include "stock/library/reservations.h"

namespace kavrel {
namespace {

using kind::SalesOrder;

/// Strictly above or below the limit, beyond the noise of floating point.
bool above(double total, double limit) { return total > limit && !SameFloat(total, limit); }
bool below(double total, double limit) { return total < limit && !SameFloat(total, limit); }

class OrderReservations final : public Reservations {
    bool ToleransaBak(const ItemDocumentRecord& document) override {
        if (!isSwitchOn(document.kind > 199 ? "YESNO_TOLERANS_203" : "YESNO_TOLERANS_103"))
            return true;
        const DataSet& links = document.orderLinks;
        const int link = links.findRow("ROOTRECEIPTITEMNO", {document.lines["ITEMNO"].value()});
        if (link < 0)
            return true;
        const Value orderId = links.valueAt(link, links["RECEIPTID"]), itemNo = links.valueAt(link, links["ITEMNO"]);
        TupQuery line("SELECT QUANTITY, DQUANTITY, TOLERANSRATE, TOLERANSQTY, TOLRATENEGATIVE, TOLQTYNEGATIVE "
                      "FROM ORDERSITEM WHERE " +
                          CompanyPeriodCond() + " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                      orderId, itemNo);
        if (line.IsEmpty())
            return true;
        // What this document delivered when it was stored counts once, as the line's quantity.
        const double ownStored =
            document.id == 0
                ? 0
                : db().scalar("SELECT ISNULL(SUM(QUANTITY), 0) FROM ORDERSTRANS WHERE " + CompanyPeriodCond() +
                                  " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO AND ROOT = :ROOT"
                                  " AND ROOTID = :ROOTID",
                              orderId, itemNo, document.kind, document.id)
                      .toDouble();
        const double ordered = line["QUANTITY"].AsFloat();
        const double total = line["DQUANTITY"].AsFloat() - ownStored + document.lines["QUANTITY"].AsFloat();
        const auto refuse = [](const QString& message) {
            MsgUyar(message);
            return false;
        };
        if (const double rate = line["TOLERANSRATE"].AsFloat(); rate > 0 && above(total, ordered * (1 + rate / 100)))
            return refuse("Tolerans Aşıldı. Tolerans Oranı  + % " + line["TOLERANSRATE"].AsString());
        if (const double more = line["TOLERANSQTY"].AsFloat(); more > 0 && above(total, ordered + more))
            return refuse("Tolerans Aşıldı. Tolerans Miktarı +  + " + line["TOLERANSQTY"].AsString());
        if (!links.valueAt(link, links["MANUELCLOSE"]).toBool())
            return true;
        if (const double rate = line["TOLRATENEGATIVE"].AsFloat(); rate > 0 && below(total, ordered * (1 - rate / 100)))
            return refuse("Tolerans Eksik. Tolerans Oranı  - % " + line["TOLRATENEGATIVE"].AsString());
        if (const double less = line["TOLQTYNEGATIVE"].AsFloat(); less > 0 && below(total, ordered - less))
            return refuse("Tolerans Eksik. Tolerans Miktarı -  - " + line["TOLQTYNEGATIVE"].AsString());
        return true;
    }

    void SetQReserve(const ItemDocumentRecord& document) override {
        const DataSet &links = document.orderLinks, &lines = document.storedLines, &lots = document.lots;
        const QDateTime date = document.header["TRANSDATE"].AsDateTime();
        if (links.rowCount() == 0)
            return; // nothing delivered of an order: no reservation to take from
        inTransaction([&] {
            lockUntilCommit("STOCKRESERVETRANS");
            for (int link = 0; link < links.rowCount(); ++link) {
                const int lineNo = links.valueAt(link, links["ROOTRECEIPTITEMNO"]).toInt();
                const int row = lines.findRow("ITEMNO", {lineNo});
                if (row < 0)
                    break;
                const int orderId = links.valueAt(link, links["RECEIPTID"]).toInt();
                const int orderLine = links.valueAt(link, links["ITEMNO"]).toInt();
                QStringList lotIds;
                for (int lot = 0; lot < lots.rowCount(); ++lot)
                    if (lots.valueAt(lot, lots["ROOTRECEIPTITEMNO"]).toInt() == lineNo)
                        lotIds << QString::number(lots.valueAt(lot, lots["STOCKLOTSID"]).toInt());
                double left[3] = {links.valueAt(link, links["QUANTITY"]).toDouble(),
                                  lines.valueAt(row, lines["QUANTITY2"]).toDouble(),
                                  lines.valueAt(row, lines["QUANTITY3"]).toDouble()};
                TupQuery held(
                    "SELECT STOCKRESERVEID, SUM(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) MIKTAR,"
                    " SUM(ISNULL(QENTRY2, 0) - ISNULL(QEXIT2, 0)) MIKTAR2, SUM(ISNULL(QENTRY3, 0) - ISNULL(QEXIT3, 0)) "
                    "MIKTAR3 FROM STOCKRESERVE WHERE " +
                        CompanyCond() +
                        " AND STOCKID = :STOCKID AND ISNULL(GRADEID, 0) = :GRADEID AND DEPOTID = :DEPOTID"
                        " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO" +
                        (lotIds.isEmpty() ? QString() : " AND STOCKLOTSID IN (" + lotIds.join(",") + ")") +
                        " GROUP BY STOCKRESERVEID ORDER BY STOCKRESERVEID",
                    lines.valueAt(row, lines["STOCKID"]).toInt(), lines.valueAt(row, lines["GRADEID"]).toInt(),
                    lines.valueAt(row, lines["DEPOTID"]).toInt(), SalesOrder, orderId, orderLine);
                for (DataSet& reservation : held) {
                    const bool takesAll = reservation["MIKTAR"].AsFloat() <= left[0];
                    double taken[3];
                    for (int unit = 0; unit < 3; ++unit) {
                        const QString name = unit == 0 ? "MIKTAR" : "MIKTAR" + QString::number(unit + 1);
                        taken[unit] = takesAll ? reservation[name].AsFloat() : left[unit];
                        left[unit] = takesAll ? left[unit] - taken[unit] : 0;
                    }
                    db().execute(R"(
                        INSERT INTO STOCKRESERVETRANS (COMPANYID, STOCKRESERVEID, TRANSITEMNO, ROOT, ROOTID,
                            ROOTRECEIPTNO, ROOTRECEIPTITEMNO, TROOT, TROOTID, TROOTITEMNO, QUANTITY, QUANTITY2,
                            QUANTITY3, TRANSDATE)
                        SELECT :CI, :RESERVATION, ISNULL(MAX(TRANSITEMNO), 0) + 1, :ROOT, :ROOTID, :NUMBER, :LINE,
                            :TROOT, :TROOTID, :TROOTITEMNO, :Q1, :Q2, :Q3, :DATE
                        FROM STOCKRESERVETRANS WHERE COMPANYID = :CI2 AND STOCKRESERVEID = :RESERVATION2)",
                                 session().CompanyId, reservation["STOCKRESERVEID"].AsInteger(), document.kind,
                                 document.id, document.header["RECEIPTNO"].AsString(), lineNo, SalesOrder, orderId,
                                 orderLine, taken[0], taken[1], taken[2], date, session().CompanyId,
                                 reservation["STOCKRESERVEID"].AsInteger());
                    StokReserveUpdate(SalesOrder, orderId, orderLine, date, 0);
                }
            }
        });
    }

    void StokReserveSil(int kind, int documentId) override {
        inTransaction([&] {
            TupQuery consumed("SELECT DISTINCT TROOTID, TROOTITEMNO, TRANSDATE FROM STOCKRESERVETRANS WHERE " +
                                  CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                              kind, documentId);
            if (consumed.IsEmpty())
                return;
            db().execute("DELETE FROM STOCKRESERVETRANS WHERE " + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                         kind, documentId);
            for (DataSet& line : consumed)
                StokReserveUpdate(SalesOrder, line["TROOTID"].AsInteger(), line["TROOTITEMNO"].AsInteger(),
                                  line["TRANSDATE"].AsDateTime(), 0);
        });
    }
};

[[maybe_unused]] const auto& connected = reservations.connect<OrderReservations>();

} // namespace
} // namespace kavrel
