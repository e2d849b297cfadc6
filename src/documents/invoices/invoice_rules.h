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

/// Whether another document has corrected what the purchase invoice of that key cost: a price difference spread over
/// its cost movements, or over its lines. Such an invoice no longer changes.
bool costCorrectedByAnother(int kind, int id);
inline constexpr auto costCorrectedRefusal =
    "Bu Fatura İçin Fiyat Farkı Kesilmiş, Bağlı Evraklardan İnceleyiniz. Değiştiremezsiniz";

/// Why an invoice cannot be stored with further card payments (INVOICEPAYMENTBANK rows): they come on top of the
/// card payment of its header (`cardsFollowTheHeader`), and one without its card account has none. Empty when it can.
QString cardPaymentsRefusal(int kind, int salesType, int headerCardAccount, bool hasCardRows);

/// Of a sales invoice that another screen made and that only its place changes (a retail sale, an instalment sale, a
/// restaurant's bill), why it is not to be changed elsewhere, the verb of the refusal still to follow ("Buradan " ...);
/// empty for any other.
QString madeElsewhere(int salesType);

} // namespace kavrel
