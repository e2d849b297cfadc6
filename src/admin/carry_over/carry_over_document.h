#pragma once

#include "admin/carry_over/carry_over.h"

namespace kavrel::carry_over {

/// A carry-over document being written: its header, lines and movements stay in memory until it is saved.
struct Run::Document {
    QString header, lineTable, movementTable, cardColumn;
    int kind = 0;
    Row head;
    std::vector<Row> lines;
    std::vector<Row> movements;
    std::vector<Row> lots; ///< stock receipts: a lot movement a line

    /// Appends a line with its standard columns, and its movement: the header's and the line's columns, the
    /// carry-over's type and the source of the line. Answers the movement, for what the ledger adds to it.
    Row& addLine(Run& run, Row line);
};

} // namespace kavrel::carry_over
