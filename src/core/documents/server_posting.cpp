#include "core/documents/server_posting.h"

#include "core/data/books_lock.h"
#include "core/session/session.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

constexpr int SalesDispatchMovement = 3521;

/// Both statements number their movements from the highest that is stored.
void postInTurn(const std::function<void()>& post) {
    inTransaction([&] {
        lockBooks();
        post();
    });
}

} // namespace

void SqlEvrakEntegrasyonu(int ReceiptId, const RetailMovementTypes& types, bool Irsaliyeden) {
    postInTurn([&] {
        db().execute("EXECUTE dbo.PERAKENDEFISIKAYDET :CI, :CPI, :ID, :ACT, :PAID, :CASH, :BANK, :STOCK, :DISPATCHED",
                     session().CompanyId, session().CPeriodId, ReceiptId, types.ActTransType, types.ActTransTypeNakit,
                     types.CashTransType, types.BankTransType, types.StockTransType, Irsaliyeden);
    });
}

void SqlSatisIrsEnt(int ReceiptId) {
    postInTurn([&] {
        db().execute(R"(
            INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION,
                ROOT, ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO, RECEIPTTYPE, SID, ACTID, DEPOTID, GRADEID,
                UNITID, UNITIDTRANS, QENTRY, QEXIT, QENTRYTRANS, QEXITTRANS, QUANTITY2, QUANTITY3,
                PRICE, CURRPRICE, CURRPRICETRANS, TOTAL, CURRTOTAL, CURRTOTALTRANS, CURRCODE, CURREXC, VAT, VATTOTAL,
                INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE)
            SELECT H.COMPANYID, H.CPERIODID, L.STOCKID, H.TRANSDATE,
                ISNULL((SELECT MAX(T.ITEMNO) FROM STOCKTRANS T
                        WHERE T.COMPANYID = H.COMPANYID AND T.STOCKID = L.STOCKID AND T.TRANSDATE = H.TRANSDATE), 0)
                    + ROW_NUMBER() OVER (PARTITION BY L.STOCKID ORDER BY L.ITEMNO),
                :TRANSTYPE, H.DESCRIPTION,
                H.TRANSTYPE, H.RECEIPTID, H.RECEIPTNO, L.ITEMNO, H.RECEIPTTYPE, H.SID, H.ACTID, L.DEPOTID, L.GRADEID,
                L.UNITID, L.UNITIDTRANS, 0, L.QUANTITY, 0, L.QUANTITY, L.QUANTITY2, L.QUANTITY3,
                L.NETPRICE * X.RATE, L.NETPRICE, L.NETPRICE, L.NETPRICE * X.RATE * L.QUANTITY,
                L.NETPRICE * L.QUANTITY, L.NETPRICE * L.QUANTITY, H.CURRCODE, X.RATE, L.VAT, L.VATTOTAL,
                H.INSERTUSERID, H.INSERTDATE, H.EDITUSERID, H.EDITDATE
            FROM DELIVERY H
            JOIN DELIVERYITEM L ON L.COMPANYID = H.COMPANYID AND L.CPERIODID = H.CPERIODID AND L.RECEIPTID = H.RECEIPTID
            CROSS APPLY (SELECT CASE WHEN H.CURREXC > 0 THEN H.CURREXC ELSE 1 END AS RATE) X
            WHERE H.COMPANYID = :CI AND H.CPERIODID = :CPI AND H.RECEIPTID = :ID AND L.STOCKID > 0)",
                     SalesDispatchMovement, session().CompanyId, session().CPeriodId, ReceiptId);
    });
}

} // namespace kavrel
