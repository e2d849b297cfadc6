#pragma once

#include <span>

namespace kavrel {

/// A printed list of one stock's movements.
struct StockExtract {
    const char* button;
    const char* caption;
    const char* file;
    bool byAccount = false;
};
std::span<const StockExtract> stockExtracts();

/// Asks for the dates, and shows the extract, or opens its template in the designer.
void printExtract(const StockExtract& extract, int stockId, bool design);

} // namespace kavrel
