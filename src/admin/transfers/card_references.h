#pragma once

#include <QString>
#include <map>

/// The columns of copied rows that name a card of another table, which a copy into another company turns to that
/// company's card of the same number.
namespace kavrel {

/// Column name to card table. The copy of master data also knows the stock that a matrix or a variant belongs to.
const std::map<QString, QString>& cardReferences(bool withParentStocks);

} // namespace kavrel
