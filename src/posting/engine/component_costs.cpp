#include "posting/engine/component_costs.h"

#include "core/costs/cost_prices.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/database.h"
#include "posting/engine/movement_types.h"

namespace kavrel {
namespace {

enum CostMethod {
    Unset = 0,
    Fifo = 3601,
    Lifo = 3602,
    LastPurchase = 3603,
    WeightedAverage = 3604,
    MovingAverage = 3605
};

} // namespace

double lastPurchasePrice(int stockId) {
    return db()
        .scalar(R"(SELECT TOP 1 PRICE FROM STOCKTRANS
                   WHERE COMPANYID = :CID AND CPERIODID = :CPID AND STOCKID = :SID AND QENTRY > 0
                     AND (ROOT IN (302, 201, 202) OR (ROOT = 306 AND TRANSTYPE <> :WASTE))
                   ORDER BY TRANSDATE DESC, ITEMNO DESC)",
                session().CompanyId, session().CPeriodId, stockId, movement::Waste)
        .toDouble();
}

std::optional<double> componentCost(const CostedLine& component, const QDateTime& inserted) {
    switch (GetSysParamInt("MALIYETTIPI_306")) {
    case Unset:
    case LastPurchase:
        return lastPurchasePrice(component.stockId);
    case Fifo:
        return GetStockFifoPriceAt(component.stockId, component.date, inserted);
    case Lifo:
        return GetStockLifoPriceAt(component.stockId, component.date, inserted);
    case WeightedAverage:
        return GetStockWeightedAvgPriceAt(component.stockId, component.date, inserted);
    case MovingAverage:
        return GetStockMovingAvgCost(component);
    default:
        return {};
    }
}

} // namespace kavrel
