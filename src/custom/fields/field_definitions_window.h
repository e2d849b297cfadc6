#pragma once

#include "platform/ui/modal_result.h"

#include <QString>

namespace kavrel::userfields {

/// The result of the definition window after the definitions were applied: the card must be opened again.
inline constexpr TModalResult definitionsChanged = mrYesToAll;

/// Opens the window for the fields of one defined table; with `itemNumberField`, for a table of lines.
TModalResult editFieldDefinitions(const QString& definedTable, const QString& keyColumn,
                                  const QString& itemNumberField = {});

} // namespace kavrel::userfields
