#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// The serial number that the last code turned out to be. Whoever gives it to the posted line clears it.
inline QString bulunanStokSeriNo;

/// A code as it was scanned or typed, with what came along.
struct BarcodeEntry {
    QString code;
    bool fromWindow = false; ///< the barcode window, which names the quantities itself
    double quantity = 1;
    double quantity2 = 0;
    double weight = 0;    ///< from the scale; above 0, it is the quantity that the price applies to
    bool newLine = false; ///< do not add to the line that has this code already
};

/// Takes the code as a barcode, a stock number, a lot id, a lot number, a serial number or an account's own stock code,
/// and posts a line for it or adds to the one that has it. The price is what the form gives the line.
/// False for a blank code; aborts for one that is unknown.
bool FillLineFromBarcode(DataSet& lines, const BarcodeEntry& entry);

} // namespace kavrel
