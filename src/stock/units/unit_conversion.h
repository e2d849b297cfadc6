#pragma once

#include <QString>

#include <vector>

/// A line holds its quantity in the stock's base unit and in up to two more: QUANTITY, QUANTITY2 and QUANTITY3, or
/// another stem with the same endings. When one is typed the others follow. Nothing is rounded.
namespace kavrel {

class DataSet;

/// A further unit of a stock: its quantity is the base quantity × `multiplier` / `divisor`.
struct StockUnit {
    int unitId = 0;
    double multiplier = 0;
    double divisor = 0;

    /// Each is 0 for a unit without the factor that it divides by.
    double fromBase(double base) const;
    double toBase(double quantity) const;
};

/// All further units of a stock in their order; the first two are the second and third unit of its lines.
std::vector<StockUnit> stockUnits(int stockId);

struct Quantities {
    double base = 0, second = 0, third = 0;
};
/// The three quantities, given the one in unit 1, 2 or 3.
Quantities convertQuantity(const std::vector<StockUnit>& units, int typedUnit, double quantity);

// These write into the record being edited, which has a STOCKID. The change events that they cause do not convert
// again.

/// Derives the other two fields from `VFieldName`; by the line's VARUNITVALUE where it has one above 0.
void BirimCevrimleri(DataSet& Dosya, const QString& VFieldName);
/// The same by stem and unit number, and always by the fixed factors.
void BirimCevrimleri3(DataSet& Dosya, const QString& SendField, int SendNo);
/// Fills QUANTITY, QUANTITY2 and QUANTITY3 from a field that holds the base quantity.
void BirimCevrimDosyasiHazirla(DataSet& Dosya, const QString& SendField);
/// Fills the same three from the one named, by the units of the given stock.
void GetStockBirimCevrim(DataSet& Dosya, int VStockID, const QString& VFieldName);
/// Fills UNITID, UNITID2 and UNITID3, where the line has them.
void BirimIdSet(DataSet& Dosya);

} // namespace kavrel
