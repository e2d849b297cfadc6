#pragma once

#include <QString>

namespace kavrel {

/// Makes an empty copy of a table of company-defined fields ("USR..."), with its field definitions, unless the new
/// table exists. Answers whether the old one does.
bool FirmaTanimliTabloOlustur(const QString& AEskiTablo, const QString& AYeniTablo);

} // namespace kavrel
