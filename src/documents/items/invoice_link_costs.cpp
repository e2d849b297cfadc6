#include "documents/items/invoice_link_costs.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "posting/engine/cost_rows.h"

namespace kavrel {
namespace {

/// Income and sales price differences count against expenses.
const QString unitCosts = R"(
    SELECT I.ITEMNO, CASE WHEN I.QUANTITY = 0 THEN 0 ELSE ISNULL(L.AMOUNT, 0) / I.QUANTITY END UNITCOST
    FROM INVOICEITEM I
    LEFT JOIN (SELECT ITEMNO, SUM(CASE WHEN ROOT IN (101, 802) THEN QUANTITYTRANS ELSE -QUANTITYTRANS END) AMOUNT
               FROM INVOICETRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID
               GROUP BY ITEMNO) L ON L.ITEMNO = I.ITEMNO
    WHERE I.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.RECEIPTID = :ID AND :ITEMNO IN (0, I.ITEMNO))";

const QString ownMovements = R"(
    JOIN STOCKTRANS T ON T.COMPANYID = :CI AND T.CPERIODID = :CPI AND T.ROOT = 201 AND T.ROOTID = :ID
        AND T.ROOTRECEIPTITEMNO = C.ITEMNO)";

const QString dispatchMovements = R"(
    JOIN DELIVERYTRANS D ON D.COMPANYID = :CI AND D.CPERIODID = :CPI AND D.ROOT = 201 AND D.ROOTID = :ID
        AND D.ROOTRECEIPTITEMNO = C.ITEMNO
    JOIN STOCKTRANS T ON T.COMPANYID = :CI AND T.CPERIODID = :CPI AND T.ROOT = 202 AND T.ROOTID = D.RECEIPTID
        AND T.ROOTRECEIPTITEMNO = D.ITEMNO)";

} // namespace

// A line has movements of its own or comes from dispatches, never both.
void UpdateStockTrans(int invoiceId, int itemNo) {
    for (const QString& movements : {ownMovements, dispatchMovements}) {
        db().execute("UPDATE T SET OTHERCOST = C.UNITCOST * (ISNULL(T.QENTRY, 0) + ISNULL(T.QEXIT, 0)),"
                     " FREIGHTPRICE = C.UNITCOST FROM (" +
                         unitCosts + ") C " + movements + " WHERE ISNULL(T.FREIGHTPRICE, 0) <> 0 OR C.UNITCOST <> 0",
                     session().CompanyId, session().CPeriodId, invoiceId, itemNo);
    }
}

void UpdateInvoiceLinkCosts(const DataSet& header, DataSet& storedLinks) {
    const int root = header["TRANSTYPE"].AsInteger();
    const int sign = BoolToSign(!kind::among(root, {kind::SalesInvoice, kind::Income}));
    for (DataRow link : storedLinks.rows()) {
        const int invoiceId = link["RECEIPTID"].AsInteger(), itemNo = link["ITEMNO"].AsInteger();
        UpdateStockTrans(invoiceId, itemNo);
        const Value stock = db().scalar("SELECT STOCKID FROM INVOICEITEM WHERE " + CompanyPeriodCond() +
                                            " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                                        invoiceId, itemNo);
        const double quantity = link["QUANTITY"].AsFloat();
        CostTransAdd(kind::PurchaseInvoice, invoiceId, itemNo, root, header["RECEIPTID"].AsInteger(), stock.toInt(), 0,
                     quantity, sign * SafeDivide(link["QUANTITYTRANS"].AsFloat(), quantity));
    }
}

void describeChargedLines(DataSet& links) {
    for (const char* name : {"RECEIPTNO", "STOCKNO", "STOCKNAME"})
        links.calculated(name, ftWideString);
    links.calculated("TOTAL", ftFloat);
    links.OnCalcFields += [&links] {
        TupQuery line(R"(
            SELECT T.RECEIPTNO, I.STOCKNO, I.STOCKNAME, I.TOTAL FROM INVOICE T
            JOIN VE_INVOICEITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID
            WHERE T.COMPANYID = :CI AND T.CPERIODID = :CPI AND T.RECEIPTID = :ID AND I.ITEMNO = :ITEMNO)",
                      session().CompanyId, session().CPeriodId, links["RECEIPTID"], links["ITEMNO"]);
        for (const Field* field : line.Fields())
            links[field->FieldName()] = *field;
    };
}

// A line with several lots has a movement for each, so the totals go by the quantity moved.
void restoreDispatchPrice(int dispatchId, int itemNo) {
    db().execute(R"(
        UPDATE T SET PRICE = I.NETPRICE, CURRCODE = I.CURRCODE, CURREXC = I.CURREXC, CURRDATE = I.CURRDATE,
            CURRPRICE = I.NETPRICE / NULLIF(I.CURREXC, 0),
            TOTAL = I.NETPRICE * (ISNULL(T.QENTRY, 0) + ISNULL(T.QEXIT, 0)),
            CURRTOTAL = I.NETPRICE * (ISNULL(T.QENTRY, 0) + ISNULL(T.QEXIT, 0)) / NULLIF(I.CURREXC, 0)
        FROM DELIVERYITEM I
        JOIN STOCKTRANS T ON T.COMPANYID = I.COMPANYID AND T.CPERIODID = I.CPERIODID AND T.ROOT = 102
            AND T.ROOTID = I.RECEIPTID AND T.ROOTRECEIPTITEMNO = I.ITEMNO
        WHERE I.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.RECEIPTID = :ID AND I.ITEMNO = :ITEMNO)",
                 session().CompanyId, session().CPeriodId, dispatchId, itemNo);
}

} // namespace kavrel
