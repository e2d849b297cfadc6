#pragma once

#include "platform/data/memory_data.h"

#include <QString>

namespace kavrel {

struct DocumentTables;

/// What an incoming line is entered as: a stock card, an income/expense card or a fixture card. Each kind's card table
/// carries its name, and its columns are the name followed by "ID", "NO" and "NAME". An empty code counts as stock.
QString lineKind(const QString& actionCode);

// Stock ids from a line's words, for the current company; -1 when the text is blank or nothing is found.
int GetStockIdFromStockName(const QString& SN);
int GetStockFromStok(const QString& SN);
int GetStockFromCariStok(const QString& SN);
int GetStockIdFromBarcode(const QString& SN);

/// The default conversion (`eFaturaStokDönüşüm`): 1 by name, 2 by the buyer's code as stock number, 3 by the seller's
/// code among the accounts' stock codes, 4 by the producer's code as barcode. Sets `STOCKID` only.
void DetayStokDonustur(DataSet& lines, int _Varsayilan);

/// A line whose card is chosen: the card of its kind, and how to tell the line about it.
struct LineCard {
    QString kind;
    int id = 0;
    QString number, name;
};
/// The card of that kind and id of the current company; an id of 0 when there is none.
LineCard readLineCard(const QString& kind, int id);

/// The card id that a line carries for its kind (`STOCKID` for stock, `EXPREVID`, `FIXTUREID`).
int lineCardId(const DataSet& lines);

/// Proposes the cards that were matched to the seller's identifiers before. `choose` is told of each line that takes a
/// remembered card, so that the line's card events run. Errors are dropped.
void SynchronizeMatchingTarnsfers(DataSet& lines, int sellerAccount,
                                  const std::function<void(const QString& kind, int id)>& choose);
/// Remembers each line's identifiers that no row of the seller holds yet, for the line's card. Errors are dropped.
void UpdateMatchingTarnsfers(DataSet& lines, int sellerAccount);
/// Remembers one identifier (`SELLERPRODNO`, `CUSTPRODNO`, `PRODUCERPRODNO` or `PRODUCTNAME`) for a card of a kind.
/// False when it was not stored (no card, or the text does not fit).
bool AddMetchingRecord(const QString& FieldName, const QString& Value, const QString& ActionCode, int vStockId,
                       int sellerAccount);
/// Moves the seller's remembered matching of the old card to the new card and kind.
void ReplaceMatchingTransfers(const QString& OldActionCode, int OldStockID, int NewStockID, int ActId,
                              const QString& NewActionCode);

/// The seller's current account, made from the seller row of the document; 0 when it could not be read back.
int createSellerAccount(const DataSet& seller, const QString& currency);

/// The first account of the current company with the seller's tax or identity number; -1 when none.
int registeredSellerAccount(const QString& taxNo);

/// Hands the decisions of the viewer's lines to the document's lines of the same number.
void copyDecisionsBack(DataSet& lines, DataSet& staging);

} // namespace kavrel
