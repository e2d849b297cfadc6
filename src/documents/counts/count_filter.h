#pragma once

#include "platform/sql/value.h"

#include <QDate>
#include <array>
#include <optional>

namespace kavrel {

class Component;
class TupQuery;

/// What a new count is made of.
struct CountFilter {
    enum Selection { Filtered, Empty, AllStocks, StocksWithDepot, StocksWithoutMovements };
    enum Balance { AnyBalance = -1, Positive, Zero, Negative };

    Selection selection = Filtered;
    QString stockNo, stockName, lotNo, groupCode;
    QString specCodes[4];
    int depotId = 0, stockType = 0, shelfId = 0;
    bool subcontracted = false; ///< the supplier's goods, `supplierId`'s or those without a supplier
    int supplierId = 0;
    Balance balance = AnyBalance;
    QDate date;
    /// Only what the books hold in that count's warehouse and that count lacks.
    int missingFrom = 0, missingDepot = 0;
    QString description; ///< of the new count
};

/// The stock, warehouse, grade and lot combinations that the filter takes in, with their book quantities at its date:
/// the columns STOCKID, STOCKNO, STOCKNAME, CURRCODE, STOREHOUSEID, DEPOTID, GRADEID, STOCKLOTSID, LOTNO, OPPLOTNO,
/// GRADENAME, BAKIYE, BAKIYE2, BAKIYE3, and ACTID, ACTNO, ACTNAME for a supplier's goods.
void readCountCandidates(const CountFilter& filter, TupQuery& into);

/// Asks for the filter; none when the user cancels. `quietly` takes its defaults without showing it.
std::optional<CountFilter> askCountFilter(Component& opener, bool quietly);

/// The book quantities of one stock, warehouse, grade and lot at the end of that day, in the three units.
std::array<double, 3> bookQuantities(int stockId, int gradeId, int lotId, int depotId, const QDate& date);

} // namespace kavrel
