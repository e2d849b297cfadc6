// The rows that an order is saved with beside its header and lines, and what follows them.
#include "documents/orders/order_saving.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/lookups/quick_search.h"
#include "core/session/session.h"
#include "documents/plans/payment_plan.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"
#include "stock/library/id_list.h"
#include "stock/library/line_rows.h"
#include "stock/library/reservations.h"

namespace kavrel {

QDateTime reservationEnd() { return QDateTime(session().glbPeriodFinish.date(), QTime(23, 59)); }

std::vector<Record> reservationsToSave(const Record& header, const std::vector<Record>& lines,
                                       const std::vector<Record>& lots, std::vector<Record> reserved, bool automatic) {
    const auto hasLots = [&](const Value& itemNo) {
        return std::ranges::any_of(lots, [&](const Record& lot) { return lot["ROOTRECEIPTITEMNO"] == itemNo; });
    };
    if (automatic) {
        std::erase_if(reserved, [&](const Record& row) {
            return row["STOCKLOTSID"].toInt() < 1 && !hasLots(row["ROOTRECEIPTITEMNO"]);
        });
        for (const Record& line : lines) {
            const int stock = line["STOCKID"].toInt();
            if (stock <= 0 || hasLots(line["ITEMNO"]) || line["STATUS"].toInt() == StatusClosed ||
                db().scalar("SELECT ISNULL(FOLLOWLOT, 0) FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID",
                            stock)
                    .toBool())
                continue;
            reserved.push_back({{"STOCKID", stock},
                                {"GRADEID", line["GRADEID"].toInt()},
                                {"DEPOTID", line["DEPOTID"]},
                                {"STOCKLOTSID", 0},
                                {"QENTRY", line["QUANTITY"]},
                                {"QENTRY2", line["QUANTITY2"]},
                                {"QENTRY3", line["QUANTITY3"]},
                                {"EMPLOYEEID", session().EmployeeId},
                                {"STATUS", StatusOpen},
                                {"ROOTRECEIPTITEMNO", line["ITEMNO"]}});
        }
    }
    for (Record& row : reserved) {
        row.set("ACTID", header["ACTID"]).set("TRANSDATE", header["TRANSDATE"]);
        if (row["WARRANTYSTART"].isNull())
            row.set("WARRANTYSTART", session().glbPeriodStart);
        if (row["WARRANTYEND"].isNull())
            row.set("WARRANTYEND", reservationEnd());
    }
    return reserved;
}

void settleOrderReservations(int kind, int id, const QDateTime& date) {
    for (DataSet& row : TupQuery("SELECT DISTINCT STOCKID, ROOTRECEIPTITEMNO FROM STOCKRESERVE WHERE " + CompanyCond() +
                                     " AND ROOT = :ROOT AND ROOTID = :ID",
                                 kind, id))
        StokReserveUpdate(kind::SalesOrder, id, row["ROOTRECEIPTITEMNO"].AsInteger(), date, row["STOCKID"].AsInteger());
    for (DataSet& closed : TupQuery("SELECT ITEMNO, STOCKID FROM ORDERSITEM WHERE " + CompanyPeriodCond() +
                                        " AND RECEIPTID = :ID AND STATUS = 3",
                                    id)) {
        db().execute("DELETE FROM STOCKRESERVE WHERE " + CompanyCond() +
                         " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                     kind, id, closed["ITEMNO"].AsInteger());
        StokReserveUpdate(kind::SalesOrder, id, closed["ITEMNO"].AsInteger(), date, closed["STOCKID"].AsInteger());
    }
}

std::set<OfferLine> competingOffers(int kind, int id) {
    std::set<OfferLine> offers;
    if (kind != kind::PurchaseOrder || id == 0)
        return offers;
    for (DataSet& link : TupQuery("SELECT RECEIPTID, ITEMNO FROM PURCHTRANS WHERE " + CompanyCond() +
                                      " AND ROOT = :ROOT AND ROOTID = :ID",
                                  kind, id)) {
        for (DataSet& request : TupQuery("SELECT RECEIPTID, ITEMNO FROM REQUESTTRANS WHERE " + CompanyCond() +
                                             " AND ROOT = :OFFER AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                                         kind::PurchaseOffer, link["RECEIPTID"], link["ITEMNO"])) {
            for (DataSet& made : TupQuery("SELECT ROOTID, ROOTRECEIPTITEMNO FROM REQUESTTRANS WHERE " + CompanyCond() +
                                              " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO AND ROOT = :OFFER",
                                          request["RECEIPTID"], request["ITEMNO"], kind::PurchaseOffer))
                offers.insert({made["ROOTID"].AsInteger(), made["ROOTRECEIPTITEMNO"].AsInteger()});
        }
    }
    return offers;
}

void markCompetingOffers(const std::set<OfferLine>& offers, int status) {
    for (const auto& [offer, item] : offers) {
        db().execute("UPDATE PURCHOFFER SET STATUS = :STATUS WHERE " + CompanyCond() + " AND RECEIPTID = :ID", status,
                     offer);
        db().execute("UPDATE PURCHOFFERITEM SET STATUS = :STATUS WHERE " + CompanyCond() +
                         " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                     status, offer, item);
    }
}

QString batchedOrderRefusal(int id) {
    if (id > 0 && IsErpTypeIn("B") &&
        TableHasRecord("PPORTION",
                       "ORDERSID = :ID AND ORDERSITEMNO IN (SELECT ITEMNO FROM ORDERSITEM WHERE" + CompanyPeriodCond() +
                           " AND RECEIPTID = :ORDER)",
                       {id, id}))
        return "Bu Siparişin Partilenmiş Satırları var. Silemezsiniz. ";
    return {};
}

QString deliveredOrderRefusal(int id) {
    // The work orders of subcontracting take order lines too, but deliver nothing.
    constexpr int subcontractWorkOrder = 8024;
    if (id > 0 && TableHasRecord("ORDERSTRANS", CompanyPeriodCond() + " AND RECEIPTID = :ID AND ROOT <> :WORKORDER",
                                 {id, subcontractWorkOrder}))
        return "Sipariş İrsaliyeleşmiş veya Faturalaşmış.Silemezsiniz";
    return {};
}

namespace {

/// What the stored order did beside its tables goes back before its links do, whoever changes, deletes or cancels it:
/// the offers that its links compete with open again, and an order that goes holds no stock back any more. An order
/// that the production floor cut into batches, or that later documents delivered, may not go.
void withdrawOrder(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Delete)
        for (const QString& refusal : {batchedOrderRefusal(stored.id), deliveredOrderRefusal(stored.id)})
            if (!refusal.isEmpty())
                throw SaveRefused(refusal);
    markCompetingOffers(competingOffers(stored.kind, stored.id), StatusOpen);
    if (stored.why != Withdrawal::Change)
        DeleteReserve(stored.kind, stored.id, stored.header["TRANSDATE"].toDateTime());
}

/// The stocks that a changed sales order held back before and holds no more, by a line that went or took another
/// stock: their cards count its reservations no longer.
void freeDroppedStocks(int id, const DataSet& storedLines, const QDateTime& date) {
    std::set<int> stored;
    for (int row = 0; row < storedLines.rowCount(); ++row)
        if (const int stock = storedLines.valueAt(row, storedLines["STOCKID"]).toInt(); stock > 0)
            stored.insert(stock);
    if (stored.empty())
        return;
    for (DataSet& card :
         TupQuery("SELECT STOCKID FROM STOCK WHERE " + CompanyCond() + " AND STOCKID IN " + idList(stored) +
                      " AND ISNULL(QRESERVE, 0) <> 0 AND STOCKID NOT IN (SELECT STOCKID "
                      "FROM STOCKRESERVE WHERE " +
                      CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID)",
                  kind::SalesOrder, id))
        StokReserveUpdate(kind::SalesOrder, id, 0, date, card["STOCKID"].AsInteger());
}

/// Whether orders of the document type reserve what their lines order (STOCKAUTOREZERVE); none for no type.
bool typeReservesStock(int type) {
    return type > 0 && db().scalar("SELECT ISNULL(STOCKAUTOREZERVE, 0) FROM DOCUMENTTYPE WHERE " + CompanyCond() +
                                       " AND DOCUMENTTYPEID = :ID",
                                   type)
                           .toBool();
}

/// The order's reservations, whoever wrote it, from its header and lines as completed: those that the draft brings,
/// and of a sales order whose type reserves stock, what its open lines order. A draft that brings none of another
/// order leaves its stored reservations as they are.
void completeReservations(const DocumentInSave& inSave) {
    std::vector<TableRows>& rows = *inSave.otherRows;
    const bool automatic = inSave.draft.kind == kind::SalesOrder && inSave.header.has("RECEIPTTYPE") &&
                           typeReservesStock(inSave.header["RECEIPTTYPE"].AsInteger());
    auto reserved = std::ranges::find_if(
        rows, [](const TableRows& table) { return table.table.compare("STOCKRESERVE", Qt::CaseInsensitive) == 0; });
    if (reserved == rows.end()) {
        // A change that brings no reservations leaves the stored ones, those made by hand and of lots among them.
        if (!automatic || inSave.draft.id > 0)
            return;
        rows.push_back({.table = "STOCKRESERVE", .byColumn = "ROOTID", .ownKey = "STOCKRESERVEID"});
        reserved = std::prev(rows.end());
    }
    reserved->rows = reservationsToSave(Record::of(inSave.header), Record::allOf(inSave.lines), inSave.draft.lots,
                                        std::move(reserved->rows), automatic);
}

/// An order's plan that does not agree with its total, as its totals stand, is refused as its screen refuses it.
void refusePlanOffItsTotal(const DocumentInSave& inSave) {
    double planned = 0;
    for (const TableRows& table : *inSave.otherRows)
        if (table.table.compare("DCPLANORDERS", Qt::CaseInsensitive) == 0)
            for (const Record& row : table.rows)
                planned += row["TOTAL"].toDouble();
    if (inSave.header.has("TOTAL") && !orderPlanAddsUpTo(planned, inSave.header["TOTAL"].AsFloat()))
        throw SaveRefused("Ödeme/Tahsilat Planı Toplamı ile Fiş Toplamına Eşit Değil.");
}

/// The saved order closes the offers that its links compete with, and settles its reservations.
void settleSavedOrder(const WrittenDocument& written, const DocumentInSave& inSave) {
    markCompetingOffers(competingOffers(written.kind, written.id), StatusClosed);
    const QDateTime date = written.header["TRANSDATE"].AsDateTime();
    settleOrderReservations(written.kind, written.id, date);
    if (written.kind == kind::SalesOrder && inSave.storedLines)
        freeDroppedStocks(written.id, *inSave.storedLines, date);
}

const KindRulesRegistration orders{{.kinds = {kind::SalesOrder, kind::PurchaseOrder},
                                    .complete =
                                        [](const DocumentInSave& inSave) {
                                            refusePlanOffItsTotal(inSave);
                                            completeReservations(inSave);
                                        },
                                    .withdraw = withdrawOrder,
                                    .afterPosting = settleSavedOrder}};

} // namespace

} // namespace kavrel
