#pragma once

#include "platform/ui/layout.h"

namespace kavrel {

/// Keeps a statement as the saved query of the number `id` + 800000, and shows its rows: in a grid of these columns
/// when some are given, else in the analysis screen where the program has one, else in a grid of all.
void EkranGoster(const QString& caption, const QString& sql, int id, const std::vector<Column>& columns = {});

} // namespace kavrel
