#pragma once

#include "stock/library/line_rows.h"

/// The modal dialogs in which a document line gets its lots. They work on the current record of `line` and on the
/// document's lot table, which is open; the document writes those rows when it is saved. `owner` is the document form.
namespace kavrel {

struct LotEntryRequest {
    DataSet& line;
    DataSet& lots;
    bool editable = true;       ///< false only shows the lots
    bool LotNoFisNoDan = false; ///< the copies of a lot are numbered after it
    /// The document's links to orders and to purchase requests, where it has them.
    const DataSet* orderLinks = nullptr;
    const DataSet* requestLinks = nullptr;
};
/// Shows the line's entry rows, and answers true after OK. A line without any first gets one with its quantities;
/// the lot number is left to the table's `AfterInsert`. Either way the rows are posted, and add up to the line.
bool enterLots(Component& owner, const LotEntryRequest& request);
/// Whether that dialog is on the screen, so that a lot row being posted is the user's.
bool KarsiLotKontrol();
/// Appends a lot row for each production order behind the line's links to purchase requests, or else to orders.
/// `enterLots` does it for a line without lots.
void UretimSiparisiBul(const DataSet* orderLinks, const DataSet* requestLinks, DataSet& lots, int ItemNo);

/// Which numbers of a lot the user may change.
enum class LotNumbers { WithoutBatch, WithBatch };
/// Lets the user change the numbers and the last day of use of a stored lot, and answers true when it was saved.
bool editLotNumbers(Component& owner, int lotId, LotNumbers numbers = LotNumbers::WithoutBatch);

struct LotExitRequest {
    DataSet& line;
    DataSet& lots;
    QDateTime Tarih;      ///< of the document
    int SenderTag = 0;    ///< its kind
    int SenderRootId = 0; ///< its id; what it has saved itself counts as available
    int SenderActID = 0;
    bool editable = true;    ///< false only shows the lots
    bool newDocument = true; ///< its header is being inserted: lots that are used up are not listed
    bool FasonSevk = false;  ///< a subcontract dispatch
    int FasonDepotId = 0;
    bool IrsaliyeToFatura = false;       ///< shows the stock's exit rows of all lines, as taken over from a dispatch
    const DataSet* orderLinks = nullptr; ///< the document's links to orders, whose reservations it may take
};
/// Lets the user choose the lots that the line is issued from. True after OK: the line's exit rows have been replaced
/// by rows that add up to it, and its DEPOTID or quantities may have changed. Otherwise nothing has changed.
bool chooseExitLots(Component& owner, const LotExitRequest& request);

struct LotLinesRequest {
    DataSet& lines; ///< the document's, on the line that the user came from
    DataSet& lots;
    QDateTime Tarih;      ///< of the document
    int SenderTag = 0;    ///< its kind
    int SenderRootId = 0; ///< its id; what it has saved itself counts as available
    bool editable = true; ///< false only shows the lots
};
/// Lets the user choose the exit lots of every line of a document at once, each line from the lots of its own
/// stock, grade and warehouse. True after OK: the exit rows of all lines have been replaced by those chosen, and a
/// line whose lots are in another warehouse has taken theirs. The lines' quantities are left to the caller.
bool chooseExitLotsOfLines(Component& owner, const LotLinesRequest& request);

} // namespace kavrel
