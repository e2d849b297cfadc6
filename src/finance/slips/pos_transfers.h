#pragma once

#include <QDate>

#include <vector>

/// Card collections wait on a POS account until the POS closing moves them on with a bank transfer slip.
namespace kavrel {

/// A bank movement of a card collection on a POS account, by the document line that made it.
struct Collection {
    int root = 0, rootId = 0, rootItemNo = 0, itemNo = 0;
    QDate due; ///< when the bank pays it
    double total = 0, commission = 0;
};

/// The slips that moved collections on: a transfer, and an expense slip where there was commission (else 0).
struct CollectionsMoved {
    int transferId = 0, expenseId = 0;
};

/// Writes and posts a bank transfer (dated `transferDate`) of the collections less their commission, from the POS
/// account into the bank account that its card names, and a bank expense slip of the commissions onto the card's
/// expense card, dated with the due date of the last collection. Each collection is then marked as moved on, and its
/// link to the slips is logged. In the caller's transaction.
CollectionsMoved moveOnCollections(int posAccount, const std::vector<Collection>& collections, QDate transferDate);

/// Warns and aborts when a bank movement of the document has been moved on.
void refuseWhenTransferred(int root, int rootId);

/// Returns the collections that this transfer slip has moved on to those that wait.
void releaseTransferredCollections(int root, int rootId);

} // namespace kavrel
