#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class Field;

/// The arithmetic of the line being edited. Its header is the `qryMaster` of the line table's owner.

/// Whether that is the system currency, or none.
bool isInLocalMoney(const QString& currency);

/// The quantity that the price applies to: QUANTITY, or the one that QTYSELECT names.
Field& pricedQuantity(DataSet& line);

/// Brings quantity, price, total and their currency twins in step after one of them, or the rate, has changed.
/// Any other field is ignored.
void RecalcLineAmounts(Field& changed);

/// What the line comes to net of the VAT that its price includes, and its own discounts.
struct LineNet {
    double discount = 0, net = 0;
};
LineNet lineNetOf(const DataSet& line, const Field& quantityField);

/// The line's net price, discount, VAT and special consumption tax, before any discount of the header.
void recalcLineNetAmounts(const DataSet& header, DataSet& line, const Field& quantityField);

/// Derives the other quantities from the one named. Fabric converts by its width and weight per square metre.
void ConvertLineUnits(DataSet& line, const QString& changedField);

} // namespace kavrel
