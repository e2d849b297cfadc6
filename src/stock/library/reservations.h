#pragma once

#include <QDateTime>

namespace kavrel {

/// Recounts what was delivered against the reservations of one order line, and the reserved totals on the card of its
/// stock. `StockId` may be 0 while the line still has a reservation.
void StokReserveUpdate(int VRoot, int VRootId, int VRootItemNo, const QDateTime& TransDate, int StockId);
/// Deletes the reservations of a document, and recounts the cards.
void DeleteReserve(int VRoot, int VFisId, const QDateTime& VTransDate);

} // namespace kavrel
