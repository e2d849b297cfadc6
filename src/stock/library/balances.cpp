#include "stock/library/balances.h"

#include "core/session/session.h"
#include "stock/library/stock_facts.h"

namespace kavrel {
namespace {

int depotMeant(int stockId, int depotId) {
    return depotId == StocksOwnDepot ? StokBilgi(stockId)["DEPOTID"].AsInteger() : depotId;
}

} // namespace

double StokBakiye(int StockId, int GradeId, int DepotId, const QDateTime& TransDate) {
    const Value balance = db().scalar(R"(
        SELECT SUM(CAST(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0) AS DECIMAL(28, 8))) FROM STOCKTRANS
        WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND GRADEID = :GRADEID AND DEPOTID = :DEPOTID
          AND TRANSDATE <= :TRANSDATE)",
                                      session().CompanyId, StockId, GradeId, depotMeant(StockId, DepotId), TransDate);
    return balance.toDouble();
}

LotBalance StokLotBakiye(int StockId, int GradeId, int StockLotsId, int DepotId, const QDateTime& TransDate) {
    const TupQuery sums(R"(
        SELECT SUM(CAST(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0) AS DECIMAL(28, 8))) AS QREM,
               SUM(CASE WHEN QENTRY > 0 THEN QUANTITY2 END) AS QENTRY2, SUM(CASE WHEN QEXIT > 0 THEN QUANTITY2 END) AS QEXIT2,
               SUM(CASE WHEN QENTRY > 0 THEN QUANTITY3 END) AS QENTRY3, SUM(CASE WHEN QEXIT > 0 THEN QUANTITY3 END) AS QEXIT3
        FROM STOCKTRANS
        WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND GRADEID = :GRADEID AND STOCKLOTSID = :STOCKLOTSID
          AND DEPOTID = :DEPOTID AND TRANSDATE <= :TRANSDATE)",
                        session().CompanyId, StockId, GradeId, StockLotsId, depotMeant(StockId, DepotId), TransDate);
    return {sums["QREM"].AsFloat(), sums["QENTRY2"].AsFloat(), sums["QEXIT2"].AsFloat(), sums["QENTRY3"].AsFloat(),
            sums["QEXIT3"].AsFloat()};
}

double StokSipMiktar(int ActId, int StockId, int GradeId, int TransType) {
    const Value ordered = db().scalar(R"(
        SELECT SUM(L.QUANTITY) FROM ORDERSITEM L JOIN ORDERS H ON H.COMPANYID = L.COMPANYID AND H.RECEIPTID = L.RECEIPTID
        WHERE L.COMPANYID = :COMPANYID AND L.CPERIODID = :CPERIODID AND L.STOCKID = :STOCKID AND L.GRADEID = :GRADEID
          AND L.STATUS = 2 AND H.STATUS = 2 AND H.TRANSTYPE = :TRANSTYPE AND (:ACTID = -1 OR H.ACTID = :ACTID))",
                                      session().CompanyId, session().CPeriodId, StockId, GradeId, TransType, ActId);
    return ordered.toDouble();
}

} // namespace kavrel
