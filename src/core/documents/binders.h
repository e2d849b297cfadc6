#pragma once

#include <QString>

namespace kavrel {

/// Draws the next printed number from the binder of the document type, closing the ranges that are used up.
/// Empty, after a warning, when no range is open.
QString SonCiltNoGetir(int root, int receiptTypeId);

} // namespace kavrel
