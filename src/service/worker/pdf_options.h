#pragma once

#include <QString>

namespace kavrel::service {

/// Writes the PDF file again as an alert asks for it: its streams compressed or left plain, and optimised for the
/// web (linearised, so that a reader shows the first page before the rest has come). Raises when the file is no
/// PDF or cannot be written.
void applyPdfOptions(const QString& path, bool compressed, bool optimized);

} // namespace kavrel::service
