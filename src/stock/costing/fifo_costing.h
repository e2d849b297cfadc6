#pragma once

#include <QDate>
#include <span>
#include <vector>

namespace kavrel::costing {

/// The transaction types that the costing run knows.
namespace transtype {
inline constexpr int Purchase = 3500;
inline constexpr int Sale = 3521;
inline constexpr int Transfer = 3539;
inline constexpr int Consumption = 3540;
inline constexpr int CountShortage = 3548;
inline constexpr int Subcontract = 3552;
} // namespace transtype

/// One stock movement, as the run reads and costs it.
struct Movement {
    int periodId = 0, stockId = 0;
    QDate date;
    int itemNo = 0;
    int gradeId = 0, depotId = 0, lotId = 0;
    int transType = 0, root = 0, rootId = 0, rootLine = 0;
    double entered = 0, issued = 0, price = 0;
    double cost = 0;     ///< COSTPRICE: unit cost; the run replaces it where it costs the movement
    bool costed = false; ///< the run gave it a cost
};

/// Costs the movements of a company, which come ordered by stock, date and item number, as they stand in the table.
///
/// Purchases are costed at their price, whatever their date. The exits of transfers, subcontracting, consumption, count
/// shortages and sales dated within [start, end] are costed first in, first out, from the entries of the same stock,
/// grade and warehouse; each exit's cost goes to the entries of its document line with the same lot.
void costByFifo(std::span<Movement> movements, QDate start, QDate end);

/// From this many new costs on, the run writes them with the movements' card trigger set aside: the card sums do not
/// depend on costs, and the trigger would go through every changed movement twice.
inline constexpr size_t costsForTriggerAside = 100000;

/// Reads the company's movements, costs them and writes the costs that changed, in one transaction. Returns how
/// many movements got a new cost.
int runFifoCosting(int companyId, QDate start, QDate end, size_t costsForTriggerAside = costing::costsForTriggerAside);

} // namespace kavrel::costing
