#pragma once

#include <QString>

namespace kavrel {

/// The check digit of an EAN-8, UPC-A or EAN-13 barcode, given the digits before it. "0" for any other length, and
/// for the in-store EAN-8 codes that begin with 21 or 28. Raises for what is no digit.
QString GetCheckDigit(const QString& bc);
QString withCheckDigit(const QString& digits);

/// The BARCODETYPE of a complete barcode.
enum BarcodeType { BarcodeEan8 = 1, BarcodeEan13 = 2, BarcodeOther = 5 };
BarcodeType barcodeTypeOf(const QString& barcode);

} // namespace kavrel
