#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class Field;

/// What follows when a field of the line being edited has changed. `column` is the name of the grid column in which
/// it did: "DBGDetailTV" and a field's name, such as "DBGDetailTVCARDNO"; empty for that of the changed field.

/// Converts the units and recalculates the amounts. In the columns of CARDNO, CARDNAME, STOCKNO, STOCKNAME and
/// GRADENAME it also finds the warehouse and the price, which may change `priceType`.
void SetLinePriceForStock(DataSet& header, DataSet& line, Field& changed, int& priceType, const QString& column,
                          const QString& cardIdField, const QString& cardKind);

/// For money lines. In the column of CARDNO, the line takes the foreign currency of the card of that number.
void SetLineCurrencyForCard(DataSet& header, DataSet& line, Field& changed, const QString& cardNo,
                            const QString& column, const QString& cardTable);

} // namespace kavrel
