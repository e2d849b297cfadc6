#pragma once

#include <QString>

namespace kavrel {

/// Adds an account to the current period. False, after a warning, when its parent is missing or has voucher lines.
bool MuhAltHesapEkle(const QString& number, const QString& name);

} // namespace kavrel
