#pragma once

#include <QDateTime>

/// What a stock of the current company has cost. Without movements the answer is 0.
namespace kavrel {

class TupQuery;

enum CostType { CostFifo = 1, CostLifo = 2 };

/// In place of an item number: the whole stock instead of one of its movements.
inline constexpr int WholeStock = -1;

// The unit cost of what is on hand at a date.
double GetStokFifoFiyat(int STOKID, QDate Tarih);
double GetStokLifoFiyat(int STOKID, QDate Tarih);
/// The entries behind it, each with what is left of it in QREM; good until the next call.
TupQuery& GetStokMaliyetData(int STOKID, CostType MaliyetTipi, QDate TARIH);
/// The average of the entries between the dates; -1 without any.
double GetStokAgirlikliOrtalamaFiyat(int STOKID, QDate BasTarih, QDate BitTarih);

/// The price on the period's latest purchase invoice.
double GetStokSonAlis(int STOKID);
/// The price, less its discounts, of the account's contract that covers both dates.
double GetStokSozlesmeFiyati(int ACTID, int STOKID, QDate BASTARIH, QDate BITTARIH);

// The whole cost of the exit with that item number on that date; for WholeStock, the value of what is on hand.
double GetStockFifoCost(int stockId, int itemNo, QDate date);
double GetStockLifoCost(int stockId, int itemNo, QDate date);
/// The average entry price in the movement's warehouse up to that movement; for WholeStock, in the card's.
double GetStockWeightedAvgCost(int stockId, int itemNo, QDate date);

// The unit price as it stood when a movement was entered; an invalid `inserted` is now.
double GetStockFifoPriceAt(int stockId, QDate date, const QDateTime& inserted = {});
double GetStockLifoPriceAt(int stockId, QDate date, const QDateTime& inserted = {});
double GetStockWeightedAvgPriceAt(int stockId, QDate date, const QDateTime& inserted = {});

struct CostedLine {
    int stockId = 0;
    int gradeId = 0;
    int depotId = 0;
    int root = 0;
    int rootId = 0; ///< 0 for a document that is not saved yet: the whole day counts.
    int rootItemNo = 0;
    QDate date;
};
/// The average price of the newest entries that make up the balance before the line, cut to five decimals.
double GetStockMovingAvgCost(const CostedLine& line);

} // namespace kavrel
