#pragma once

#include <QDateTime>

namespace kavrel {

/// The cost types of group 3601, by which counts and stock-to-stock slips price their lines.
enum CostTypeCode {
    Fifo = 3601,
    Lifo = 3602,
    LastPurchase = 3603,
    WeightedAverage = 3604,
    MovingAverage = 3605,
    StockPriceType = 3606
};

/// The stock line that is priced.
struct CostedStockLine {
    int stockId = 0, gradeId = 0, depotId = 0;
    int root = 0, rootId = 0, rootItemNo = 0; ///< the document and its line, which the moving average leaves out
    QDate date;
    QDateTime inserted;  ///< as the FIFO, LIFO and weighted averages stood then
    int priceTypeId = 0; ///< for StockPriceType
};

/// The unit price that the cost type gives the line; 0 for no or an unknown cost type.
double priceByCostType(int costType, const CostedStockLine& line);

} // namespace kavrel
