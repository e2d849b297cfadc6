#pragma once

namespace kavrel {

class Component;
class DataSet;

/// Copies the stock cards whose numbers the dataset's column STOCKNO lists into the other companies that the user
/// ticks, with their depot, unit, prices, barcodes and unit conversions, and each company's stock special codes and
/// price types. The label printing screen offers it for its list.
void copyStocksToOtherCompanies(Component* owner, DataSet& stocks);

} // namespace kavrel
