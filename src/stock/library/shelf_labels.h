#pragma once

#include <QString>

namespace kavrel {

/// The statement of the shelf-label list, over VE_STOCK A, STOCKBARCODES B and the branch's STOCKPRICE C, with the
/// prices of two more price types (ids, or empty); all three are the stock's own prices, not those of a grade. The
/// caller appends its WHERE. PRICE is of the working branch's price type, or of `priceType` when one is given.
QString GetPosEtiketMasterSql(const QString& Tip2, const QString& Tip3, int priceType = -1);

/// Replaces `Degisecek` until none is left; in one pass unless `YeniDeger` is shorter. With `SonunuSil` a last
/// character that equals the first of `Degisecek` is dropped.
QString KarakterDegistir(const QString& VKelime, const QString& Degisecek, const QString& YeniDeger, bool SonunuSil);

} // namespace kavrel
