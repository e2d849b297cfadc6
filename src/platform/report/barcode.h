#pragma once

#include <QImage>

namespace kavrel::report {

/// One pixel a module; a linear code is one pixel high. Raises when the type cannot hold the text.
QImage barcodeImage(const QString& type, const QString& text);

} // namespace kavrel::report
