#include "documents/prices/cost_type_prices.h"

#include "core/costs/cost_prices.h"
#include "core/session/session.h"
#include "platform/data/database.h"

namespace kavrel {

double priceByCostType(int costType, const CostedStockLine& line) {
    switch (costType) {
    case Fifo:
        return GetStockFifoPriceAt(line.stockId, line.date, line.inserted);
    case Lifo:
        return GetStockLifoPriceAt(line.stockId, line.date, line.inserted);
    case WeightedAverage:
        return GetStockWeightedAvgPriceAt(line.stockId, line.date, line.inserted);
    case MovingAverage:
        return GetStockMovingAvgCost({.stockId = line.stockId,
                                      .gradeId = line.gradeId,
                                      .depotId = line.depotId,
                                      .root = line.root,
                                      .rootId = line.rootId,
                                      .rootItemNo = line.rootItemNo,
                                      .date = line.date});
    case LastPurchase: // the latest that came in by purchase, entry slip or production
        return db()
            .scalar(R"(
                SELECT TOP 1 PRICE FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND STOCKID = :S
                AND QENTRY > 0 AND (ROOT IN (302, 201, 202) OR (ROOT = 306 AND TRANSTYPE <> 3541))
                ORDER BY TRANSDATE DESC, ITEMNO DESC)",
                    session().CompanyId, session().CPeriodId, line.stockId)
            .toDouble();
    case StockPriceType:
        return db()
            .scalar("SELECT PRICE FROM STOCKPRICE WHERE COMPANYID = :CI AND STOCKID = :S AND STOCKPRICETYPEID = :T",
                    session().CompanyId, line.stockId, line.priceTypeId)
            .toDouble();
    default:
        return 0;
    }
}

} // namespace kavrel
