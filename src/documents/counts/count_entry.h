#pragma once

namespace kavrel {

class Component;
class DataSet;

/// A dialog that finds a line of the count by its lot number and writes what was counted of it.
void enterCountsByLot(Component& opener, DataSet& countLines);

} // namespace kavrel
