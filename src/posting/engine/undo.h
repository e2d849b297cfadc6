#pragma once

#include "core/data/books_lock.h"

#include <QStringList>

namespace kavrel {

/// Deletes the document's rows from the movement tables ("ACTTRANS", "STOCKTRANS", "CSTRANS" ...), in this order.
/// A table that is not one of them warns and ends the list.
void EntegreGeriAl(int VRoot, int VRootId, const QStringList& Tablolar);

/// Recomputes the balance of a card ("ACT", "STOCK", "ACC" ...) from all its movements. Writing a movement keeps the
/// balance right by itself, and this takes as long as the card's history: it is for repairs, not for saves.
void SqlKartUpdate(const QString& TableName, int KartId);

} // namespace kavrel
