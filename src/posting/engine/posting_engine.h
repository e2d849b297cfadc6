#pragma once

#include "core/documents/root_record.h"
#include "platform/data/memory_data.h"

/// Turns a saved document into its movements, by the rules of its kind in ISLEMLER. Each routine takes part in the
/// caller's transaction, or runs in one of its own, and raises on failure. The triggers of the movement tables keep
/// the cards' balances.
///
/// The header's form, if it has one, counts in three ways: a row of kind 112 in its `qryRootTrans` leaves the money
/// unposted, a TfrmExprevReceiptMiktar posts money from the header, and a TfrmKrediOdeme turns the bank sides.
namespace kavrel {

/// Replaces the document's money movements, and prepares its stock movements in `tmpStockTrans`. `TableMaster` stands
/// on the stored header and `TableDetail` holds the stored lines. Does nothing for `RootId` 0.
void EntegreUygula(const TRootRecord& ROOT);

/// Makes the rows of `tmpStockTrans` the document's stock movements. One that was there before, with the same stock,
/// lot, warehouse, line, side and date, keeps its number; the others are numbered here.
void StockEntegreUygula(const TRootRecord& ROOT);

/// Both, all or nothing.
void postDocument(const TRootRecord& ROOT);

/// The prepared stock movements, with the columns of STOCKTRANS.
TupMemoryData& tmpStockTrans();
/// The same, emptied: for a document that prepares its stock movements itself.
TupMemoryData& startStockRows();

/// The last step that the engine reached, "1" to "10", for an error report.
inline thread_local QString EntegreAdim;

} // namespace kavrel
