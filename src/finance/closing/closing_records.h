#pragma once

#include <QString>

/// The stored side of balance closing. A closing (ACTREMTRANS) matches a debit movement of a current account, its
/// source side, with a credit movement, its closing side, whose columns begin with "T". The movements carry the sums
/// of their closings, and the instalments of a payment plan what the closings have paid of them.
///
/// All of this takes part in the caller's transaction, which holds the lock of the books, and raises on failure.
namespace kavrel {

class DataSet;

/// An amount up to this, in the movement's currency, no longer counts as open.
inline constexpr double NegligibleOpenAmount = 0.1;

/// Stores the current record as a new closing, and answers its TRANSITEMNO. Raises when one of its movements is gone
/// or has less open than it takes, as after somebody else's work.
int storeClosing(const DataSet& closing);
/// Takes back the stored closing that the current record names.
void deleteClosing(const DataSet& closing);

/// Recompute the paid totals of the closings that have the document on their source side, or on their closing side.
void BakiyeKapatKaynaktan(int VRoot, int VRootId);
void BakiyeKapatHedeften(int VRoot, int VRootId);
/// After a document has been posted again: ties its closings to its new movements, and gives these their paid totals.
void reattachClosings(int root, int rootId);

/// Delete the closings, or the plan payments, that have the document on either side.
void DeleteActRemTrans(int VRoot, int VRootId);
void DeleteDcPlan(int VRoot, int VRootId);

/// Sums up the payments of these plan rows ("3,7"), and marks those that are paid in full.
void UpdateDcPlan(const QString& planIds);

} // namespace kavrel
