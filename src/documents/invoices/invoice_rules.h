#pragma once

#include <QString>

/// What an invoice is saved with beside what its screen edits, on plain values.
namespace kavrel {

/// The note of a sales invoice in a foreign currency states the invoice's rate before what the note says: "USD DÖVİZ
/// KURU : 40 TL" and a line break. A note that states a rate already keeps it, and one of an invoice in the local
/// currency, or in none, stays as it is.
QString noteStatingRate(const QString& note, const QString& currency, double rate, const QString& localCurrency);

/// Why the invoice of that key (0 for a new one) can no longer take lines of the dispatch: another invoice closed it
/// since it was picked. Empty when it can.
QString dispatchTakenRefusal(int dispatchId, int invoiceId);

} // namespace kavrel
