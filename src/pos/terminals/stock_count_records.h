#pragma once

#include <QString>

namespace kavrel::pos {

/// A line of KAYNAK.TXT and STOK.DAT: the barcode in 13, the name in 12 and the price in 10 characters.
QString stockCountRecord(const QString& barcode, const QString& name, double price);

} // namespace kavrel::pos
