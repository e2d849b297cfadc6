// Transfers that carry the goods of sales orders, for the business that keeps stock by its customers.
#include "documents/transfers/transfer_orders.h"

#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "documents/pickers/order_picker.h"
#include "documents/slips/document_slip.h"
#include "documents/transfers/production_transfers.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int TransferKind = 304, SalesOrder = 103, ExitLot = 2;

/// The order lines that the transfer carries already, with what it carries of each, as the picker reads them.
void describeTakenLines(const DataSet& lines, TupMemoryData& links) {
    links.with({{"COMPANYID", ftInteger},
                {"RECEIPTID", ftInteger},
                {"ITEMNO", ftInteger},
                {"ROOT", ftInteger},
                {"ROOTRECEIPTITEMNO", ftInteger},
                {"QUANTITY", ftFloat},
                {"MANUELCLOSE", ftBoolean}});
    links.Open();
    for (DataRow line : lines.rows()) {
        if (line["ORDERSID"].AsInteger() < 1)
            continue;
        links.Append();
        links["COMPANYID"] = session().CompanyId;
        links["RECEIPTID"] = line["ORDERSID"].value();
        links["ITEMNO"] = line["ORDERSITEMNO"].value();
        links["ROOT"] = TransferKind;
        links["ROOTRECEIPTITEMNO"] = line["ITEMNO"].value();
        links["QUANTITY"] = line["QUANTITY"].value();
        links["MANUELCLOSE"] = false;
        links.Post();
    }
}

/// The lot that the order line reserved, if any.
int lotOfOrderLine(int orderId, int orderItemNo) {
    return db()
        .scalar(R"(
            SELECT TOP 1 L.STOCKLOTSID FROM STOCKLOTSTRANS T
            JOIN STOCKLOTS L ON L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = T.STOCKLOTSID
            WHERE T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.ROOT = :ROOT AND T.ROOTID = :ID
                AND T.ROOTRECEIPTITEMNO = :ITEMNO
            ORDER BY T.STOCKLOTSID)",
                session().CompanyId, session().CPeriodId, SalesOrder, orderId, orderItemNo)
        .toInt();
}

} // namespace

void takeOrderLines(TfrmFISCLASS& slip) {
    DataSet& header = slip.qryMaster;
    DataSet& lines = slip.tmpDetail;
    if (!header.editing())
        return;
    if (lines.State() == dsInsert)
        lines.Cancel();
    const Owned<> form = makeFormWithCode("TfrmOrderSelection", OrderPickerCode, &slip);
    auto& picker = roleOf<TfrmOrderSelection>(*form);
    picker.PRoot = TransferKind;
    picker.narrow("T.APPROVE = 1");
    TupMemoryData taken;
    describeTakenLines(lines, taken);
    picker.tmpTrans = &taken;
    picker.SipBol = false;
    picker.DosyaHazirla(header["ACTID"].AsInteger(), SalesOrder, header["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    const Override taking(slip.OnIslemSecim, true);
    for (DataSet& chosen : picker.tmpSecilen) {
        const int orderId = chosen["RECEIPTID"].AsInteger(), orderItemNo = chosen["ITEMNO"].AsInteger();
        lines.Locate("ORDERSID;ORDERSITEMNO", {orderId, orderItemNo}) ? lines.Edit() : lines.Append();
        // The line keeps its own number, warehouses and currency.
        for (const char* name : {"STOCKID", "UNITID", "DESCRIPTION", "PROJECTID", "PRICE"})
            if (lines.has(name) && chosen.has(name))
                lines[name] = chosen[name].value();
        lines["GRADEID"] = 0;
        lines["DEPOTIDEXIT"] = header["DEPOTIDEXIT"].value();
        lines["DEPOTIDENTRY"] = header["DEPOTIDENTRY"].value();
        lines["ORDERSID"] = orderId;
        lines["ORDERSITEMNO"] = orderItemNo;
        if (lines.has("ORDERSNO"))
            lines["ORDERSNO"] = chosen["RECEIPTNO"].value();
        lines["QUANTITY"] = chosen["SQUANTITY"].AsFloat();
        lines.Post();
        const int lot = lotOfOrderLine(orderId, orderItemNo);
        if (lot > 0 && slip.tmpStockLots.findRow("ROOTRECEIPTITEMNO;ENTRYEXIT", {lines["ITEMNO"].value(), ExitLot}) < 0)
            appendExitLot(slip, lot, lines["QUANTITY"].AsFloat());
    }
}

std::set<OrderLine> orderLinesOfTransfer(int receiptId) {
    std::set<OrderLine> found;
    const TupQuery stored("SELECT DISTINCT ORDERSID, ORDERSITEMNO FROM STOCKTRANSRECITEM WHERE COMPANYID = :CI AND "
                          "RECEIPTID = :ID AND ORDERSID > 0",
                          session().CompanyId, receiptId);
    for (DataRow line : stored.rows())
        found.insert({line["ORDERSID"].AsInteger(), line["ORDERSITEMNO"].AsInteger()});
    return found;
}

void countTransferredQuantities(const std::set<OrderLine>& lines, int leaving) {
    const QString carried = "FROM STOCKTRANSRECITEM S WHERE S.COMPANYID = ORDERSITEM.COMPANYID AND S.ORDERSID = "
                            "ORDERSITEM.RECEIPTID AND S.ORDERSITEMNO = ORDERSITEM.ITEMNO AND S.RECEIPTID <> :LEAVING";
    for (const auto& [order, item] : lines)
        db().execute(QString(R"(
            UPDATE ORDERSITEM SET
                FQUANTITY = ISNULL((SELECT SUM(S.QUANTITY) %1), 0),
                FQUANTITY2 = ISNULL((SELECT SUM(S.QUANTITY2) %1), 0),
                FQUANTITY3 = ISNULL((SELECT SUM(S.QUANTITY3) %1), 0)
            WHERE COMPANYID = :CI AND RECEIPTID = :ID AND ITEMNO = :ITEMNO)")
                         .arg(carried),
                     leaving, session().CompanyId, order, item);
}

} // namespace kavrel
