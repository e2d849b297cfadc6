#pragma once

namespace kavrel {

class DataSet;

/// When the stock of the current line has variants, or is one: asks for their quantities, and replaces the line by one
/// for each. True when it did; the line that was being edited is then gone.
bool EnterMatrixStockLines(DataSet& lines);

} // namespace kavrel
