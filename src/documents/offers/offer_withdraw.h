#pragma once

#include <QString>

/// A purchase offer that orders were made from stays: the orders' links to its lines would point at nothing.
namespace kavrel {

inline const QString OrderedOfferStays = "Bu Teklif ile ilgili sipariş oluşturulmuş Silemezsiniz.";

/// Whether a document took lines of the purchase offer.
bool ordersMadeFrom(int purchaseOffer);

} // namespace kavrel
