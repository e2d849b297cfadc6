#include "documents/items/order_lines.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "stock/library/line_rows.h"

namespace kavrel {

bool findLineToJoin(TfrmFISPARAMIKTARCLASS& document, const DataSet& orderLine) {
    DataSet& lines = document.tmpDetail;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const auto same = [&](const char* name) {
            if (!lines.has(name) || !orderLine.has(name))
                return true;
            const Value& value = lines.valueAt(row, lines[name]);
            return lines[name].isNumber() ? SameFloat(value.toDouble(), orderLine[name].AsFloat())
                                          : value.toString() == orderLine[name].AsString();
        };
        const char* price = isLocalCurrency(orderLine["CURRCODE"].AsString()) ? "PRICE" : "CURRPRICE";
        if (std::ranges::all_of(std::array{"STOCKID", "DESCRIPTION", "GRADEID", "PROJECTID", "CURRCODE", "BUDGETID",
                                           "VEHICLEID", price},
                                same)) {
            lines.moveTo(row);
            return document.DefMergeSameStockOrd;
        }
    }
    return false;
}

void takeOrderNotes(TfrmFISPARAMIKTARCLASS& document, const QList<int>& orderIds) {
    if (document.qryMaster.State() != dsInsert)
        return;
    DataSet& notes = document.tmpNotes;
    for (const int id : orderIds) {
        const QString note = db().scalar("SELECT B.NOTES FROM ORDERS A JOIN NOTES B ON B.COMPANYID = A.COMPANYID"
                                         " AND B.NOTESID = A.NOTEID WHERE " +
                                             AliasCompanyCond("A") + " AND A.RECEIPTID = :ID",
                                         id)
                                 .toString();
        if (note.isEmpty())
            continue;
        notes.Edit();
        notes["NOTES"] = (notes["NOTES"].AsString() + "\r\n" + note).trimmed();
        notes.Post();
    }
}

void takeReservedLots(TfrmFISPARAMIKTARCLASS& document, int orderId, int orderItemNo) {
    const DataSet& line = document.tmpDetail;
    DataSet& lots = document.tmpStockLots;
    for (DataSet& reserved : TupQuery(R"(
            SELECT ISNULL(R.QENTRY, 0) - ISNULL(R.QEXIT, 0) QUANTITY, R.STOCKLOTSID, R.LOTNO, R.DEPOTID, L.OPPLOTNO
            FROM VE_STOCKRESERVE R
            JOIN STOCKLOTS L ON L.COMPANYID = R.COMPANYID AND L.STOCKLOTSID = R.STOCKLOTSID
            WHERE R.COMPANYID = :CI AND R.ROOT = :ROOT AND R.ROOTID = :ID AND R.ROOTRECEIPTITEMNO = :ITEMNO)",
                                      session().CompanyId, kind::SalesOrder, orderId, orderItemNo)) {
        if (lots.findRow("STOCKLOTSID", {reserved["STOCKLOTSID"].value()}) >= 0)
            continue;
        lots.Append();
        lots.copyRecordFrom(reserved);
        lots["ROOT"] = document.Root.Root;
        lots["ROOTID"] = document.documentId();
        lots["ROOTRECEIPTITEMNO"] = line["ITEMNO"];
        lots["STOCKID"] = line["STOCKID"];
        lots["GRADEID"] = line["GRADEID"];
        lots["ENTRYEXIT"] = StockSide::Exit;
        lots.Post();
    }
}

} // namespace kavrel
