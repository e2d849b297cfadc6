#include "stock/library/reservations.h"

#include "core/data/transactions.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "stock/library/id_list.h"

namespace kavrel {
namespace {

constexpr auto ofTheDocument = "COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTID = :ROOTID";
const QString ofTheLine = QString(ofTheDocument) + " AND ROOTRECEIPTITEMNO = :ITEMNO";

std::set<int> reservedStocks(const QString& condition, const Values& parameters) {
    std::set<int> stocks;
    TupQuery rows;
    for (DataSet& row : rows.sql("SELECT STOCKID FROM STOCKRESERVE WHERE " + condition).openWith(parameters))
        stocks.insert(row["STOCKID"].AsInteger());
    return stocks;
}

/// A consumption names the delivering line in ROOT..., and the reserving order line in TROOT...
void recountDeliveries(const Values& line) {
    db().run(R"(
        UPDATE R SET QEXIT = D.DELIVERED, QEXIT2 = D.DELIVERED2, QEXIT3 = D.DELIVERED3,
                     STATUS = CASE WHEN CAST(ISNULL(R.QENTRY, 0) - ISNULL(D.DELIVERED, 0) AS DECIMAL(28, 6)) > 0 THEN 2 ELSE 3 END
        FROM STOCKRESERVE R
        JOIN (SELECT L.COMPANYID, L.STOCKRESERVEID, SUM(T.QUANTITY) AS DELIVERED, SUM(T.QUANTITY2) AS DELIVERED2,
                     SUM(T.QUANTITY3) AS DELIVERED3
              FROM (SELECT * FROM STOCKRESERVE WHERE )" +
                 ofTheLine + R"() L
              LEFT JOIN STOCKRESERVETRANS T ON T.COMPANYID = L.COMPANYID AND T.STOCKRESERVEID = L.STOCKRESERVEID
                    AND T.TROOT = L.ROOT AND T.TROOTID = L.ROOTID AND T.TROOTITEMNO = L.ROOTRECEIPTITEMNO
              GROUP BY L.COMPANYID, L.STOCKRESERVEID) D ON D.COMPANYID = R.COMPANYID AND D.STOCKRESERVEID = R.STOCKRESERVEID)",
             line);
}

void recountCards(const std::set<int>& stocks, const QDateTime& date) {
    db().execute(R"(
        UPDATE S SET QRESERVE = O.HELD, QRESERVE2 = O.HELD2, QRESERVE3 = O.HELD3
        FROM STOCK S
        JOIN (SELECT C.COMPANYID, C.STOCKID, SUM(ISNULL(R.QENTRY, 0) - ISNULL(R.QEXIT, 0)) AS HELD,
                     SUM(ISNULL(R.QENTRY2, 0) - ISNULL(R.QEXIT2, 0)) AS HELD2,
                     SUM(ISNULL(R.QENTRY3, 0) - ISNULL(R.QEXIT3, 0)) AS HELD3
              FROM STOCK C
              LEFT JOIN STOCKRESERVE R ON R.COMPANYID = C.COMPANYID AND R.STOCKID = C.STOCKID AND R.STATUS = 2
                    AND (R.WARRANTYEND IS NULL OR R.WARRANTYEND > :TRANSDATE)
              WHERE C.COMPANYID = :COMPANYID AND C.STOCKID IN )" +
                     idList(stocks) + R"(
              GROUP BY C.COMPANYID, C.STOCKID) O ON O.COMPANYID = S.COMPANYID AND O.STOCKID = S.STOCKID)",
                 date, session().CompanyId);
}

} // namespace

void StokReserveUpdate(int VRoot, int VRootId, int VRootItemNo, const QDateTime& TransDate, int StockId) {
    const Values line{session().CompanyId, VRoot, VRootId, VRootItemNo};
    inTransaction([&] {
        std::set<int> stocks = reservedStocks(ofTheLine, line);
        stocks.insert(StockId);
        recountDeliveries(line);
        recountCards(stocks, TransDate);
    });
}

void DeleteReserve(int VRoot, int VFisId, const QDateTime& VTransDate) {
    const Values document{session().CompanyId, VRoot, VFisId};
    inTransaction([&] {
        const std::set<int> stocks = reservedStocks(ofTheDocument, document);
        if (stocks.empty())
            return;
        db().run(QString("DELETE FROM STOCKRESERVE WHERE ") + ofTheDocument, document);
        recountCards(stocks, VTransDate);
    });
}

} // namespace kavrel
