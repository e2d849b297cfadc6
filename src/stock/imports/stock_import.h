#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace kavrel {

class DataSet;

/// How the rows of an imported stock list are written.
struct StockImportOptions {
    std::array<int, 6> priceTypes{}; ///< the price type of FIYAT1 to FIYAT6; 0: the price is not written
    std::array<int, 3> dimensions{}; ///< the matrix dimensions of MATRIX1 to MATRIX3
    bool updateExisting = true, createMissing = false;
    int openingPriceSlot = 0;                             ///< 1 to 6: the price of the opening quantity; 0: none chosen
    QString cardField = "STOCKNO", sheetField = "STOKNO"; ///< a stock is the one whose card field equals the row's
};

/// A row that cannot be written, with the reason for the user; rows count from 1 in the grid's order.
struct StockImportError {
    int row;
    QString reason;
};

/// Writes every row of the import grid into the stock cards of the company, with their prices, units, barcodes,
/// note and opening balance, and puts the stock's id into the row's STOCKID. It checks all rows first: when any
/// fails it writes nothing and returns them all. It writes in the caller's transaction, which an error it raises
/// must roll back; such an error names its row. `progress` hears of each row.
std::vector<StockImportError> writeImportedStocks(DataSet& rows, const StockImportOptions& options,
                                                  const std::function<void(int row, int count)>& progress = {});

/// The card fields by which an imported row may find its stock, and the grid fields it may compare with them.
const std::vector<std::pair<QString, QString>>& importCardFields();
const std::vector<std::pair<QString, QString>>& importSheetFields();

} // namespace kavrel
