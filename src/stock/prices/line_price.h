#pragma once

#include <QDateTime>

/// The price, currency and discounts of a document line. Each field is written only where the line has it.
namespace kavrel {

class DataSet;
class TupQuery;

/// Prices the line being edited, by the first that applies: the account's price or discount list, its contract for the
/// stock, its contract for the stock's group, its price type, the stock's price type, the `StockPriceType` given.
/// That argument becomes the price type in force. The header is the `qryMaster` of the line table's owner.
void FiyatBul(const QDateTime& TransDate, DataSet& tmpDetail, int ActId, int StockId, int GradeId, int& StockPriceType,
              int Root);
/// The fallback: the last sale or purchase in the line's currency, plus the margin of its price band.
void FiyatBulII(DataSet& qryMaster, DataSet& tmpDetail);

/// For purchases: writes the price of the supplier's list, and answers whether it is above 0.
bool GetActStockPriceItem(DataSet& ADetailTable, int ARoot, int AActId, int AStockId, const QDateTime& ATransDate);
/// For sales: writes the discounts of the customer's list, and answers whether the first is above 0.
bool GetActStockDiscountItem(DataSet& ADetailTable, int ARoot, int AActId, int AStockId, const QDateTime& ATransDate);

/// The account's ACTSTOCKCONT rows for the stock that are valid on a date, the newest first; good until the next call.
TupQuery& validContracts(int ActId, int StockId, const QDateTime& date);
/// Warns when the account's contracts for the stock have all ended before the date.
void StokSozlemesiVarmi(const QDateTime& ATransDate, int AStockid, int Actid);

} // namespace kavrel
