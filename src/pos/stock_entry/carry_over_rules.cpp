// What the fast stock entry's save of its carry-over receipt moves: the movement of the stock whose line it changed,
// as that line holds it, dated the server's day. The receipt's other movements stay as they were.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/documents/root_record.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"
#include "pos/stock_entry/carry_over.h"

namespace kavrel {
namespace {

/// Whether the line is new, or its quantity is not what was stored under its number.
bool carried(const DataSet& line, const DataSet* stored) {
    if (!stored)
        return true;
    const int row = stored->findRow("ITEMNO", {line["ITEMNO"].value()});
    return row < 0 || stored->valueAt(row, (*stored)["QUANTITY"]).toDouble() != line["QUANTITY"].AsFloat();
}

/// Whether another movement of the stock holds the number on that day: a movement that moves to the day keeps its
/// number only where it is free there.
bool numberTaken(const TRootRecord& receipt, int stockId, const QDateTime& day, int itemNo) {
    return db().scalar("SELECT COUNT(*) FROM STOCKTRANS WHERE" + CompanyPeriodCond() +
                           " AND STOCKID = :STOCKID AND TRANSDATE = :DAY AND ITEMNO = :NO AND NOT (ROOT = :ROOT AND "
                           "ROOTID = :ID)",
                       stockId, day, itemNo, receipt.TransType, receipt.RootId)
               .toInt() > 0;
}

/// The receipt's movement of the line's stock, edited where there is one, else added: the line's columns (its price
/// as typed), the server's day, and the receipt as its root.
void writeMovement(const TRootRecord& receipt, const DataSet& header, DataSet& line) {
    const int kind = receipt.TransType;
    const int stockId = line["STOCKID"].AsInteger();
    TupQuery movement("SELECT * FROM STOCKTRANS WHERE" + CompanyPeriodCond() +
                          " AND ROOT = :ROOT AND ROOTID = :ID AND STOCKID = :STOCKID",
                      kind, receipt.RootId, stockId);
    movement.Open();
    const bool isNew = movement.IsEmpty();
    const int itemNo = isNew ? 0 : movement["ITEMNO"].AsInteger();
    if (isNew)
        movement.Append();
    else
        movement.Edit();
    KarsilikliAlanYaz(line, movement, "ITEMNO");
    movement["COMPANYID"] = session().CompanyId;
    movement["CPERIODID"] = session().CPeriodId;
    const QDateTime day(ServerDate(), QTime(0, 0));
    movement["TRANSDATE"] = day;
    movement["QENTRY"] = line["QUANTITY"].value();
    movement["QEXIT"] = 0;
    movement["DEPOTID"] = header["DEPOTID"].IsNull() ? line["DEPOTID"].value() : header["DEPOTID"].value();
    movement["ROOT"] = kind;
    movement["ROOTID"] = receipt.RootId;
    movement["ROOTRECEIPTITEMNO"] = line["ITEMNO"].value();
    movement["TRANSTYPE"] = kind;
    if (isNew || numberTaken(receipt, stockId, day, itemNo))
        TableMaxValueForEdit(movement, "STOCKTRANS", "ITEMNO;STOCKID;TRANSDATE");
    else
        movement["ITEMNO"] = itemNo;
    DNTableBeforePostEvent(movement);
    movement.Post();
}

void postCarriedLines(const TRootRecord& receipt, const DocumentInSave& save) {
    save.lines.forEach([&] {
        if (save.lines["STOCKID"].AsInteger() > 0 && carried(save.lines, save.storedLines))
            writeMovement(receipt, save.header, save.lines);
    });
}

const KindRulesRegistration carryOvers{
    {.formCode = FastStockEntryForm, .documentNoFromNumber = false, .posts = postCarriedLines, .postsWhenAsked = true}};

} // namespace
} // namespace kavrel
