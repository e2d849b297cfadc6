#pragma once

#include <QString>

/// Barcodes that a scale prints, with the quantity inside. They are known by their first two characters.
namespace kavrel {

bool MiktarliBarkodmu(const QString& barcode);

/// What the quantity in such a barcode is divided by; 0 when no divisor is set for it.
int BarkodBolenDegeri(const QString& barcode);

} // namespace kavrel
