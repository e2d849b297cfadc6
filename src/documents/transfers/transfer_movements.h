#pragma once

#include "documents/saving/document_draft.h"

namespace kavrel {

class DataSet;
class MovementRows;
struct TRootRecord;

/// How a transfer's lots travel.
struct TransferLots {
    /// LOTACTTRANS or LOTMERGE: the entry side has lots of its own (ENTRYEXIT 1); otherwise the exit lots arrive
    /// unchanged in the entry warehouse.
    bool entriesOfTheirOwn = false;
    /// LOTACTTRANS: the entry lots are the header account's.
    bool toHeaderAccount = false;
};

/// The refusal of a transfer's approval that another workstation gave first.
inline constexpr auto approvedElsewhere = "Bu transfer fişi başka bir kullanıcı tarafından onaylanmış.";
/// A transfer of a document type that carries its lots onto the header's account is not saved without that account.
inline constexpr auto TransferNeedsItsAccount = "Evrak türü cari transfer olduğundan Cari Seçiniz.";

/// The receiving side approves a transfer before its goods arrive (YESNO_STOCKTRANSAPP_304).
bool receivingSideApproves();
/// The business that keeps lots by account, which also sends its customers' orders from warehouse to warehouse.
bool keepsLotsByAccount();
/// The account that a lot is kept for.
int accountOfLot(int lotId);

/// Each package that the stored transfer `id` carries is in `entryDepot`, and remembers where it was.
void carryTransferPackages(int id, const Value& entryDepot);
/// The packages of the stored transfer `id` go back to the warehouses that they had before it.
void returnTransferPackages(int id);

/// Appends the stock movements of a transfer to `rows`: for each line its exit rows, and, unless `entriesToo` is false
/// (an approval is awaited), its entry rows; one row a side for a line without lots, else one for each of its lot rows
/// (`lots`, the columns of STOCKLOTSTRANS). `accountOfLot` gives a lot's account for the rows of a business that keeps
/// lots by account; left empty, the rows take the header's.
void appendTransferMovements(MovementRows& rows, const DataSet& header, const DataSet& lines, const DataSet& lots,
                             bool entriesToo, TransferLots how, int (*accountOfLot)(int lotId) = nullptr);

/// The movements of a transfer, as its save makes them (`PostingMode::Own`), from the written header and lines that
/// `slip` describes and the lot rows stored under it: the exits always, the entries where `entriesToo` (none while an
/// approval is awaited). Where the entry lots are the header account's, its lots that come in become the account's.
void postTransfer(const TRootRecord& slip, bool entriesToo, TransferLots how, int (*accountOfLot)(int lotId) = nullptr);

/// The movements of a stock-to-stock slip, as its save makes them (`PostingMode::Own`): each line enters or leaves its
/// stock (TRANSTYPE 3549 or 3550), once for each of the lot rows stored under it, an exit from its lot's warehouse, or
/// once as a whole. `slip` describes the written header and lines.
void postStockToStock(const TRootRecord& slip);

/// The lot rows (the columns of STOCKLOTSTRANS) of one side (ENTRYEXIT 1 or 2) of line `itemNo`, as a slip's save
/// gives them to the save of documents: each dated `date`; an entry names its lot by its number, for the save to
/// store, and arrives in `entryDepot` where that is not null.
std::vector<Record> lotsOfLineAsWritten(const DataSet& lots, int itemNo, int side, const Value& date,
                                        const Value& entryDepot);

} // namespace kavrel
