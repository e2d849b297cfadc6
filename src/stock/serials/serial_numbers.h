#pragma once

#include <QDateTime>
#include <QString>

namespace kavrel {

/// The STATUS of a serial number.
enum SerialStatus { SerialInStock = 2, SerialGone = 3 };

/// Recounts the status of every serial number that the document moves, by the movements of all periods.
void SetStockSeriesStatus(int Root, int RootId);
/// The same without the document's own movements, which are about to be removed.
void SetStockSeriesStatusNotRoot(int Root, int RootId);

/// What new serial numbers count on from: the stock's own start, else year and month and the general start.
QString GetStartSeries(int StokId);
/// Stores the last number that was used.
void SetStartSeries(int StokId, const QString& SeriNo);

/// The WARRANTYTYPE of a stock.
enum WarrantyType { WarrantyDays = 1300, WarrantyMonths = 1301, WarrantyYears = 1302 };

/// When a warranty ends; invalid, which a field stores as null, without a duration or a known type.
QDateTime GarantiSureHesapla(const QDateTime& ATarih, int AWarrantyType, int AWarranty);
/// The warranty of a serial number that is sold: as above, but two years when the card names no type.
QDateTime saleWarrantyEnd(const QDateTime& start, int warrantyType, int warranty);

} // namespace kavrel
