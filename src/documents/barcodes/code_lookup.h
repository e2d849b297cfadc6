#pragma once

#include <QString>
#include <optional>

namespace kavrel {

/// What a scanned or typed code stands for.
struct ResolvedCode {
    int stockId = 0;
    QString code = {}; ///< for the line's BARCODE: without a weight, the id of a lot, nothing for a serial number
    bool isBarcode = false;
    int gradeId = 0;
    int lotId = 0;
    int serialId = 0;
    QString serialNo = {};
    std::optional<double> quantity = {}; ///< of the barcode's package, or weighed into the code; not divided yet
    double divisor = 0;                  ///< the stock's BARCODEDIV
};

/// Tries a barcode of an active stock, a stock number, a lot id, a lot number, a serial number that is in stock, and an
/// account's own stock code, in this order.
std::optional<ResolvedCode> resolveCode(const QString& entered);

} // namespace kavrel
