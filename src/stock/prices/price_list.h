#pragma once

#include <QString>

#include <optional>

namespace kavrel {

struct ListPrice {
    double PRICE = 0;
    QString CURRCODE; ///< the row's, else its price type's
};
/// The row of the price list for exactly this grade.
std::optional<ListPrice> listPrice(int StockId, int GradeId, int PriceType);
/// The same price, 0 without a row.
double GetStokPrice(int StockId, int GradeId, int PriceType);
double GetStokPriceByType(int StockId, int GradeId, int PriceType, QString& CurrCode);

/// Adds a saved price to the history, unless price and currency are those that were logged last.
void InsertStockPriceLog(int StokId, int FiyatTipi, int GradeId, const QString& Doviz, double Fiyat);

} // namespace kavrel
