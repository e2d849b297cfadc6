#pragma once

#include "platform/ui/modal_result.h"

#include <QString>

namespace kavrel::userfields {

/// The result of the definition window after the definitions were applied: the card must be opened again.
inline constexpr TModalResult definitionsChanged = mrYesToAll;

/// Opens the window for the fields of one defined table, and answers how it was closed.
TModalResult SetKullaniciAlanlar(const QString& definedTable, const QString& keyColumn);
/// The same for a table of lines, numbered by `itemNumberField`.
TModalResult SetKullaniciAlanlarDetay(const QString& definedTable, const QString& keyColumn,
                                      const QString& itemNumberField);

} // namespace kavrel::userfields
