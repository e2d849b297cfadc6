#pragma once

#include <QString>

namespace kavrel {

/// A number as a file should hold it: of the 15 significant digits that a double carries, the noise beyond them
/// dropped, so that 81767.85 is written as 81767.85.
QString numberAtItsPrecision(double value);

/// Rewrites the numbers of a workbook's sheets at their precision, which its writer gives 17 digits. Raises when the
/// file cannot be read or written.
void writeNumbersAtTheirPrecision(const QString& workbook);

} // namespace kavrel
