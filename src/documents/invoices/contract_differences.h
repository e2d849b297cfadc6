#pragma once

#include <optional>

namespace kavrel {

class DataSet;

/// The price per unit that the line's contract allows on the header's date, in local money: its price type's price
/// where it names one, else its own net price; nothing when no contract covers the date or it gives no price. A
/// contract in the line's own foreign currency is turned into local money at the line's rate.
std::optional<double> SozlesmeFiyatiBul(const DataSet& header, const DataSet& line);

/// The current line, being edited, takes `unit` as its price difference per unit; its share of the price and its
/// difference for the quantity follow.
void giveDifferencePerUnit(DataSet& line, double unit);

} // namespace kavrel
