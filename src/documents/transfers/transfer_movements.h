#pragma once

namespace kavrel {

class DataSet;
class MovementRows;

/// How a transfer's lots travel.
struct TransferLots {
    /// LOTACTTRANS or LOTMERGE: the entry side has lots of its own (ENTRYEXIT 1); otherwise the exit lots arrive
    /// unchanged in the entry warehouse.
    bool entriesOfTheirOwn = false;
    /// LOTACTTRANS: the entry lots are the header account's.
    bool toHeaderAccount = false;
};

/// Appends the stock movements of a transfer to `rows`: for each line its exit rows, and, unless `entriesToo` is false
/// (an approval is awaited), its entry rows; one row a side for a line without lots, else one for each of its lot rows
/// (`lots`, the columns of STOCKLOTSTRANS). `accountOfLot` gives a lot's account for the rows of a business that keeps
/// lots by account; left empty, the rows take the header's.
void appendTransferMovements(MovementRows& rows, const DataSet& header, const DataSet& lines, const DataSet& lots,
                             bool entriesToo, TransferLots how, int (*accountOfLot)(int lotId) = nullptr);

} // namespace kavrel
