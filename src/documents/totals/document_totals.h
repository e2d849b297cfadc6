#pragma once

#include "documents/totals/percentages.h"

namespace kavrel {

class DataSet;

/// Set when a barcode was entered on a line: the next calculation leaves the cursor on the last line, and clears it.
inline bool SonSatiraGit = false;

/// Recomputes every derived amount of a priced document in its header and its lines; see totals_calculator.h.
/// Does nothing unless the header is being edited. Only values that differ are written, and only such lines posted.
/// With `averageDueDate` the header's due date becomes that of the lines, weighted by their totals.
///
/// Its writes fire the datasets' events, and it is not re-entrant: the caller's handlers must not start it again.
void ToplamlariHesapla(DataSet& header, DataSet& lines, bool averageDueDate = false);

} // namespace kavrel
