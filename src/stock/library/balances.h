#pragma once

#include <QDateTime>

/// What the current company holds of a stock. Grade 0 and lot 0 are ordinary keys.
namespace kavrel {

/// In place of a warehouse: the one on the stock's card.
inline constexpr int StocksOwnDepot = -1;
/// In place of an account.
inline constexpr int AllAccounts = -1;

/// The balance in a warehouse up to and including a moment.
double StokBakiye(int StockId, int GradeId, int DepotId, const QDateTime& TransDate);

struct LotBalance {
    double QREM = 0;
    double QENTRY2 = 0, QEXIT2 = 0;
    double QENTRY3 = 0, QEXIT3 = 0;
};
LotBalance StokLotBakiye(int StockId, int GradeId, int StockLotsId, int DepotId, const QDateTime& TransDate);

/// The quantity on the open lines of this period's open orders of one kind.
double StokSipMiktar(int ActId, int StockId, int GradeId, int TransType);

} // namespace kavrel
